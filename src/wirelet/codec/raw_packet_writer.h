#pragma once

#include "wirelet/codec/raw_proto.h"

namespace WireletHelper {

/// Writes a `RawPacket` in its wire form as its parts arrive, so that no body is copied into a message first. The
/// fields go out in the order of their numbers, as the library's own writer puts them: the metadata, which may come
/// last, is held apart until the end and then placed before the messages.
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
  /// The head, then the messages.
  Bytes m_bytes;
  size_t m_headSize = 0;
  Bytes m_metadata;
};

}  // namespace WireletHelper
