#pragma once

#include <optional>
#include <vector>

#include "core/logging/logger.h"
#include "wirelet/codec/message_parser.h"

namespace WireletHelper {

/// A packet of either form, taken apart. Its bodies are still inside their layers.
struct ReceivedPacket {
  struct Entry {
    std::string uri;
    std::string passthrough;
    std::string body;
  };

  /// Throws FormatError.
  static ReceivedPacket Parse(ByteView data, ProtoPacketType form);

  /// Gives nothing for what is no packet. Logs that, and metadata that does not come in pairs.
  static std::optional<ReceivedPacket> TryParse(ByteView data, ProtoPacketType form, Tessaroc::ILogger* logger);

  int32_t sequenceId = 0;
  std::optional<TextMap> metadata;  ///< Absent for a RawPacket without any, or with an odd number of texts.
  int unpairedCount = 0;            ///< That odd number.
  bool encrypted = false;
  bool compressed = false;
  std::vector<Entry> entries;
};

/// One message of a packet, which must outlive it, with the layers stripped. A body whose layers fail stays as it was
/// received, and does not parse.
class ReceivedMessage {
 public:
  ReceivedMessage(const ReceivedPacket& packet, const ReceivedPacket::Entry& entry);
  /// One whose layers are already stripped. The texts and the body must outlive it.
  ReceivedMessage(int32_t sequenceId, const std::string& passthrough, const std::string& uri, ByteView body)
      : sequenceId(sequenceId), passthrough(passthrough), uri(uri), m_received(body) {}

  ByteView Body() const { return m_stripped ? *m_stripped : m_received; }
  /// Why the layers did not strip, when they did not.
  const std::optional<std::string>& LayerFailure() const { return m_layerError; }
  bool IsErrorResponse() const { return uri == "netutils.ErrorResponse"; }

  /// Throws FormatError.
  void ParseInto(Message& message) const;
  std::unique_ptr<Message> Parse(const MessageParser& parser) const;

  /// Gives null, after an error line, in place of throwing.
  std::unique_ptr<Message> TryParse(const MessageParser& parser, Tessaroc::ILogger* logger) const;

  /// The codec's parser for the URI; nothing, after a warning, when it has none.
  std::optional<MessageParser> FindParser(Tessaroc::ILogger* logger) const;

  const int32_t sequenceId;
  const std::string& passthrough;
  const std::string& uri;

 private:
  ByteView CheckedBody() const;

  ByteView m_received;
  std::optional<Bytes> m_stripped;
  std::optional<std::string> m_layerError;
};

/// The message as an ErrorResponse, unless it is none or comes from the game's own logic.
const netutils::ErrorResponse* AsCommonError(const Message* message);

}  // namespace WireletHelper
