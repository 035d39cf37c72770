/*
 * Stamps handles with their execution and resolves them through the current registry, giving an
 * empty view or range when the stamp is stale.
 */
#include "render/graph/handles.h"

#include "render/graph/resource_registry.h"

namespace Tessaroc::Rendering {
namespace {

constexpr uint32_t kFirstStamp = 0x10000;

struct CurrentStamp {
  uint32_t value = kFirstStamp;
};

}  // namespace

void ResourceHandle::NewExecution(int executionCount) {
  const auto count = static_cast<uint32_t>(executionCount);
  // Leaves the low 16 bits free for the index: count 1 gives 0x5AC30000.
  const uint32_t stamp = (count & 0xFFFF0000) ^ (((count & 0xFFFF) * 0x5AC3) << 16);
  uint32_t& current = Global<CurrentStamp>().value;
  if (stamp != 0 && stamp != kSharedStamp) {
    current = stamp;
  } else {
    // Stamp 0 would make null handles valid, and the shared one is reserved. Alternating between
    // two values still changes the current stamp.
    current = current == kFirstStamp ? 2 * kFirstStamp : kFirstStamp;
  }
}

// An index above kMaxIndex would spill into the stamp.
ResourceHandle::ResourceHandle(int index, RenderGraphResourceType type, uint8_t tag, bool shared)
    : m_value((shared ? kSharedStamp : Global<CurrentStamp>().value) | index), m_type(type), m_tag(tag) {}

bool ResourceHandle::IsValid() const { return Stamp() == Global<CurrentStamp>().value || IsShared(); }

Host::TextureView TextureHandle::View() const {
  return IsValid() ? RenderGraphResourceRegistry::Current().GetView(*this) : Host::TextureView();
}

Host::BufferRange BufferHandle::Range() const {
  return IsValid() ? RenderGraphResourceRegistry::Current().GetRange(*this) : Host::BufferRange();
}

}  // namespace Tessaroc::Rendering
