#pragma once

#include <memory>
#include <string>

#include "wirelet/codec/handler_tables.h"
#include "wirelet/codec/received_packet.h"

namespace WireletHelper {

/// For the clients that parse a message only when somebody wants it. Each step throws FormatError when the body does
/// not parse, and does nothing when nobody is waiting.
class MessageOnDemand {
 public:
  MessageOnDemand(const ReceivedMessage& received, Tessaroc::ILogger* logger, bool logsBodies);
  ~MessageOnDemand();

  void Push(const PushHandlers<>::List& handlers);
  /// The prefix is for the warning that there is no parser.
  void Reply(const MessageHandler& handler, std::string_view warningPrefix = {});
  /// Null unless the message is a common error.
  const netutils::ErrorResponse* CommonError();

  /// The message's text, once for each step that used it.
  const std::string& BodyLog() const { return m_bodyLog; }

 private:
  const Message& Use(const MessageParser& parser);

  const ReceivedMessage& m_received;
  Tessaroc::ILogger* const m_logger;
  const bool m_logsBodies;
  std::unique_ptr<Message> m_message;
  std::string m_bodyLog;
};

}  // namespace WireletHelper
