/*
 * Parses a received message at most once successfully and shares the result between push handlers,
 * a reply handler and the check for a common error. Each step first tests whether it has anything
 * to do, then goes through Use, which also collects the log text.
 */
#include "wirelet/codec/message_on_demand.h"

#include "netutils/common.pb.h"
#include "wirelet/codec/wirelet_util.h"

namespace WireletHelper {

MessageOnDemand::MessageOnDemand(const ReceivedMessage& received, Tessaroc::ILogger* logger, bool logsBodies)
    : m_received(received), m_logger(logger), m_logsBodies(logsBodies) {}

MessageOnDemand::~MessageOnDemand() = default;

void MessageOnDemand::Push(const PushHandlers<>::List& handlers) {
  if (handlers.Empty()) return;
  if (const std::optional<MessageParser> parser = m_received.FindParser(m_logger)) handlers(Use(*parser));
}

void MessageOnDemand::Reply(const MessageHandler& handler, std::string_view warningPrefix) {
  if (!handler) return;
  if (const auto parser = WireletUtil::Instance().GetParser(m_received.uri)) return handler(Use(*parser));
  Tessaroc::OrSilent(m_logger).WarnFormat("{0}can't find request parser, uri={1}, sequenceId={2}, passthrough={3}",
                                          warningPrefix, m_received.uri, m_received.sequenceId, m_received.passthrough);
}

const netutils::ErrorResponse* MessageOnDemand::CommonError() {
  if (!m_received.IsErrorResponse()) return nullptr;
  return AsCommonError(&Use(MessageParser(netutils::ErrorResponse::default_instance())));
}

// The first parse is kept, so a later step gets that same message and its own parser is not
// consulted. The reference is valid as long as this object lives.
const Message& MessageOnDemand::Use(const MessageParser& parser) {
  if (!m_message) m_message = m_received.Parse(parser);
  if (m_logsBodies) m_bodyLog += ", body:" + MessageText(*m_message);
  return *m_message;
}

}  // namespace WireletHelper
