#include "wirelet/codec/raw_proto.h"

#include <google/protobuf/message.h>

#include "wirelet/codec/message_parser.h"

namespace WireletHelper {

using Tessaroc::Format;

std::string RawProto::ProtoLog() const {
  if (!m_type) return {};
  // A message that our own parser refuses, say for a text that is not UTF-8, is shown as far as it goes.
  const std::unique_ptr<Message> message(m_factory->GetPrototype(m_type)->New());
  const Bytes& body = m_withoutLayers ? *m_withoutLayers : RawData;
  message->ParsePartialFromArray(body.data(), static_cast<int>(body.size()));

  std::string text = Format("name:{0}, body:{1}", MsgName, MessageText(*message));
  if (Metadata.empty()) return text;
  text += Format(", metadata content:{{meta count is {0}", Metadata.size());
  for (const auto& [key, value] : Metadata) text += Format(", [{0}:{1}]", key, value);
  return text + "}";
}

void ProtoRequest::Init(ProtoRequest& item) {
  item.SequenceID = item.RetryCount = 0;
  item.Deadline.reset();
  item.Protos.clear();
}

void RequestBatchRecord::Init(RequestBatchRecord& item) {
  item.SequenceID = 0;
  item.Requests.clear();
  item.SendLog.clear();
}

void RequestBatchRecord::TraceLog(Tessaroc::ILogger* logger, std::string_view headerLog) {
  for (const std::string& line : std::exchange(SendLog, {})) {
    Tessaroc::OrSilent(logger).DebugFormat(headerLog.empty() ? "{0}" : "{0}, header:{{{1}}}", line, headerLog);
  }
}

}  // namespace WireletHelper
