#pragma once

#include "wirelet/codec/protocol_types.h"

namespace WireletHelper {

/// Bytes with a reading position.
struct ByteStream {
  ByteView Unread() const { return ByteView(bytes).subspan(position); }

  Bytes bytes;
  size_t position = 0;
};

/// Bytes that someone else holds, with a reading position.
struct ByteReader {
  ByteView Unread() const { return bytes.subspan(position); }

  ByteView bytes;
  size_t position = 0;
};

/// How a connection's stream is cut into frames, and who takes them. An exception from the first two ends the
/// connection.
class IMessageProcessor {
 public:
  virtual ~IMessageProcessor() = default;

  /// Makes `stream` hold exactly one frame.
  virtual void WriteSendBytes(ByteView data, ByteStream& stream) = 0;

  /// On the I/O thread: reads the frame at the position, if it is whole, and points `msgData` at its payload in the
  /// stream's bytes. After false the position may be anywhere.
  virtual bool ReadRecvBytes(ByteReader& stream, ByteView& msgData) = 0;

  /// On the main thread, in the order of arrival. The payload is the processor's from then on.
  virtual void DispatchMsg(Bytes data) = 0;
};

/// The frames of all our servers: a signed 32-bit little-endian length, then the payload.
class LengthPrefixedProcessor : public IMessageProcessor {
 public:
  static constexpr size_t Head_Size = 4;
  static constexpr int32_t kLargestFrame = 64 << 20;

  void WriteSendBytes(ByteView data, ByteStream& stream) final;
  /// Throws FormatError for a length that is negative or too large.
  bool ReadRecvBytes(ByteReader& stream, ByteView& msgData) final;
};

}  // namespace WireletHelper
