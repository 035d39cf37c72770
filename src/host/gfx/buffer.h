#pragma once

#include <boost/describe/enum.hpp>
#include <string>

#include "host/gfx/resource.h"

namespace Host {

/// A Counter buffer is a structured one with a 32-bit counter after its last element.
BOOST_DEFINE_ENUM_CLASS(BufferKind, Structured, Constant, Raw, Counter)

struct BufferData : Resource {
  int count = 0;
  int stride = 0;
  BufferKind kind = BufferKind::Structured;

  size_t ElementBytes() const { return static_cast<size_t>(count) * stride; }
  size_t TotalBytes() const { return ElementBytes() + (kind == BufferKind::Counter ? sizeof(uint32_t) : 0); }
};

/// Memory on the device, filled through a command buffer.
class Buffer {
 public:
  Buffer(BufferKind kind, int count, int stride, std::string name = {}) {
    m_data->kind = kind;
    m_data->count = count;
    m_data->stride = stride;
    m_data->name = std::move(name);
  }

  const BufferData& Data() const { return *m_data; }
  ResourceId Handle() const { return m_data->id; }

 private:
  Owned<BufferData> m_data;
};

/// Bytes of a buffer. The default names nothing.
struct BufferRange {
  BufferRange() = default;
  BufferRange(const Buffer& whole) : buffer(whole.Handle()), size(whole.Data().ElementBytes()) {}

  BufferRange Part(uint32_t partOffset, uint32_t partSize) const {
    BufferRange part = *this;
    part.offset += partOffset;
    part.size = partSize;
    return part;
  }

  ResourceId buffer;
  uint32_t offset = 0;
  uint32_t size = 0;
};

}  // namespace Host
