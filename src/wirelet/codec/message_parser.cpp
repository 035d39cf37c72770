/*
 * Turns bytes into protobuf messages and back, and keeps the list of schema files from which
 * parsers are made. RegisterFile adds to that list, and Parsers walks it and collects a parser for
 * each message type, nested ones included. A parser holds only a prototype, from which ParseFrom
 * creates a new message to fill.
 */
#include "wirelet/codec/message_parser.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/util/json_util.h>

#include "base/global.h"
#include "msg/entry_point.pb.h"
#include "msg/gate.pb.h"
#include "msg/vms.pb.h"
#include "netutils/cmds.pb.h"
#include "netutils/common.pb.h"
#include "netutils/packet.pb.h"

namespace WireletHelper {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FileDescriptor;

// One type is enough to name its whole file. The constructor fills the list before anything can be
// registered, so these files come first.
struct Schemas {
  Schemas() {
    for (const Descriptor* type :
         {netutils::RawPacket::descriptor(), netutils::Ping::descriptor(), netutils::CmdPing::descriptor(),
          msg::Handshake::descriptor(), msg::VersionInfo::descriptor(), msg::DataVersionInfo::descriptor()}) {
      files.emplace_back(MessageSchemas::kOwnModule, type->file());
    }
  }

  std::vector<std::pair<std::string, const FileDescriptor*>> files;
};

void AddWithNestedTypes(const Descriptor& type, std::vector<MessageParser>& parsers) {
  // Protobuf generates such an entry type for each map field; it is no message of its own.
  if (type.options().map_entry()) return;
  const Message* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(&type);
  if (prototype) parsers.emplace_back(*prototype);
  // The outer type is added before the types nested in it.
  for (int i = 0; i < type.nested_type_count(); ++i) AddWithNestedTypes(*type.nested_type(i), parsers);
}

}  // namespace

const std::string& MessageParser::FullName() const { return m_prototype->GetDescriptor()->full_name(); }

std::unique_ptr<Message> MessageParser::ParseFrom(ByteView bytes) const {
  std::unique_ptr<Message> message(m_prototype->New());
  ParseInto(*message, bytes);
  return message;
}

void ParseInto(Message& message, ByteView bytes) {
  // Protobuf takes the length as an int, so a larger size must be refused before the cast could
  // change it.
  if (bytes.size() > INT_MAX || !message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    throw Tessaroc::FormatError("the data is no " + message.GetTypeName());
  }
}

Bytes Serialize(const Message& message) {
  // This call also caches the sizes of nested messages, which the serialising below relies on, so
  // the message must not change in between.
  const size_t size = message.ByteSizeLong();
  if (size > INT_MAX) throw Tessaroc::ArgumentError(message.GetTypeName() + " is too large to serialise");
  Bytes bytes(size);
  if (size > 0) message.SerializeWithCachedSizesToArray(bytes.data());
  return bytes;
}

std::string MessageText(const Message& message) {
  std::string text;
  // Falls back to protobuf's debug text when the message can't be written as JSON, so that a log
  // line still shows something.
  return google::protobuf::util::MessageToJsonString(message, &text).ok() ? text : message.ShortDebugString();
}

void MessageSchemas::RegisterFile(std::string_view module, const FileDescriptor& file) {
  Tessaroc::Global<Schemas>().files.emplace_back(module, &file);
}

std::vector<MessageParser> MessageSchemas::Parsers(const std::vector<std::string>& skippedModules) {
  std::vector<MessageParser> parsers;
  for (const auto& [module, file] : Tessaroc::Global<Schemas>().files) {
    // Skips by exact module name, and the whole file with all its types.
    if (std::ranges::count(skippedModules, module) > 0) continue;
    for (int i = 0; i < file->message_type_count(); ++i) AddWithNestedTypes(*file->message_type(i), parsers);
  }
  return parsers;
}

}  // namespace WireletHelper
