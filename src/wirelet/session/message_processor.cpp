#include "wirelet/session/message_processor.h"

#include "base/format.h"

namespace WireletHelper {

void LengthPrefixedProcessor::WriteSendBytes(ByteView data, ByteStream& stream) {
  if (data.size() > INT32_MAX) throw Tessaroc::ArgumentError("the payload is too large for a frame");
  stream.position = 0;
  stream.bytes.clear();
  Tessaroc::AppendLittleEndian(stream.bytes, static_cast<int32_t>(data.size()));
  Tessaroc::Append(stream.bytes, data);
}

bool LengthPrefixedProcessor::ReadRecvBytes(ByteReader& stream, ByteView& msgData) {
  msgData = {};
  const ByteView unread = stream.Unread();
  if (unread.size() < Head_Size) return false;
  const auto size = Tessaroc::ReadLittleEndian<int32_t>(unread);
  if (size < 0 || size > kLargestFrame) throw Tessaroc::FormatError(Tessaroc::Format("bad frame length {0}", size));
  if (unread.size() < Head_Size + size) return false;
  msgData = unread.subspan(Head_Size, size);
  stream.position += Head_Size + size;
  return true;
}

}  // namespace WireletHelper
