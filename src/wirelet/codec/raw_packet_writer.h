#pragma once

#include "wirelet/codec/raw_proto.h"

namespace WireletHelper {

/// Writes a `RawPacket` in its wire form as its parts arrive, so that no body is copied into a message first. The
/// metadata follows the messages, which any reader of the format accepts.
class RawPacketWriter {
 public:
  /// With version 1.
  explicit RawPacketWriter(int32_t sequenceId);

  int32_t SequenceId() const { return m_sequenceId; }

  /// Without the message's own metadata.
  void Add(const RawProto& proto);
  void AddMetadata(std::string_view key, std::string_view value);

  /// Ends the writer.
  Bytes Take();

 private:
  /// Writes the head first.
  void MakeRoom(size_t more);

  int32_t m_sequenceId;
  Bytes m_bytes;
};

}  // namespace WireletHelper
