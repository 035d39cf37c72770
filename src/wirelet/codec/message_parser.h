#pragma once

#include <memory>
#include <vector>

#include "wirelet/codec/protocol_types.h"

namespace WireletHelper {

/// Makes messages of one type from their bytes.
class MessageParser {
 public:
  /// The prototype, usually a default instance, must outlive the parser.
  explicit MessageParser(const Message& prototype) : m_prototype(&prototype) {}

  const std::string& FullName() const;

  /// Throws FormatError.
  std::unique_ptr<Message> ParseFrom(ByteView bytes) const;

 private:
  const Message* m_prototype;
};

/// Throws FormatError.
void ParseInto(Message& message, ByteView bytes);
Bytes Serialize(const Message& message);

/// The message as JSON, for log lines.
std::string MessageText(const Message& message);

/// Which message types each code module holds. Main thread only.
class MessageSchemas {
 public:
  /// The name under which the packages netutils and msg are listed.
  static constexpr std::string_view kOwnModule = "WireletHelper";

  /// For a module's entry: lists every message of the files that declare these types. The codec learns them at its next
  /// Init.
  template <class... Types>
  static void Register(std::string_view module) {
    (RegisterFile(module, *Types::descriptor()->file()), ...);
  }
  static void RegisterFile(std::string_view module, const google::protobuf::FileDescriptor& file);

  /// In the order of registration.
  static std::vector<MessageParser> Parsers(const std::vector<std::string>& skippedModules);
};

}  // namespace WireletHelper
