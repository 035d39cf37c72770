#include "updater/download/running_digest.h"

#include "base/text.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

void RunningDigest::Written(uint64_t offset, ByteView bytes) {
  if (offset > m_hashed || offset + bytes.size() <= m_hashed) return;
  m_hasher.Add(bytes.subspan(m_hashed - offset));
  m_hashed = offset + bytes.size();
}

void RunningDigest::ReadUpTo(uint64_t end) {
  if (end <= m_hashed) return;
  if (!m_reader) m_reader.emplace(m_path, File::Mode::Read);
  m_reader->Seek(m_hashed);
  std::vector<uint8_t> buffer(std::min<uint64_t>(end - m_hashed, 1 << 20));
  while (m_hashed < end) {
    const size_t read = m_reader->Read(std::span(buffer).first(std::min<uint64_t>(buffer.size(), end - m_hashed)));
    if (read == 0) break;
    m_hasher.Add(ByteView(buffer.data(), read));
    m_hashed += read;
  }
}

std::string RunningDigest::Finish() {
  ReadUpTo(FileSize(m_path).value_or(0));
  return ToHex(m_hasher.Finish());
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
