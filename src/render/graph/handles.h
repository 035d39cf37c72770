#pragma once

#include <boost/describe/enum.hpp>

#include "host/gfx/buffer.h"
#include "host/gfx/texture.h"

namespace Tessaroc::Rendering {

BOOST_DEFINE_FIXED_ENUM_CLASS(RenderGraphResourceType, uint8_t, Texture, Buffer, Count)

/// An index with the stamp of the execution that it belongs to. The default is the null handle.
class ResourceHandle {
 public:
  /// Valid in every execution.
  static constexpr uint32_t kSharedStamp = 0x7FFF0000;
  static constexpr int kMaxIndex = 0xFFFF;

  /// Makes the handles of all earlier executions invalid.
  static void NewExecution(int executionCount);

  constexpr ResourceHandle() = default;
  ResourceHandle(int index, RenderGraphResourceType type, uint8_t tag = 0, bool shared = false);

  int Index() const { return static_cast<int>(m_value & kMaxIndex); }
  uint32_t Stamp() const { return m_value & ~uint32_t{kMaxIndex}; }
  RenderGraphResourceType Type() const { return m_type; }
  uint8_t Tag() const { return m_tag; }
  bool IsShared() const { return Stamp() == kSharedStamp; }
  bool IsValid() const;

 private:
  uint32_t m_value = 0;
  RenderGraphResourceType m_type = RenderGraphResourceType::Texture;
  uint8_t m_tag = 0;
};

/// The conversions work inside a pass function; an invalid handle converts to nothing.
struct TextureHandle {
  static constexpr uint8_t IsBackbufferTag = 1;
  static constexpr uint8_t IsTex2DArrayTag = 2;
  static const TextureHandle nullHandle;

  bool IsValid() const { return handle.IsValid(); }
  bool IsBackbuffer() const { return handle.Tag() & IsBackbufferTag; }
  bool IsTex2DArray() const { return handle.Tag() & IsTex2DArrayTag; }

  /// By index alone.
  bool operator==(const TextureHandle& other) const { return handle.Index() == other.handle.Index(); }

  Host::TextureView View() const;
  operator Host::TextureView() const { return View(); }
  /// Empty for the back buffer.
  Host::Ref<Host::Texture> GetTexture() const { return View().Source(); }

  std::string ToString() const { return std::to_string(handle.Index()); }

  ResourceHandle handle;
};

inline constexpr TextureHandle TextureHandle::nullHandle{};

struct BufferHandle {
  static const BufferHandle nullHandle;

  bool IsValid() const { return handle.IsValid(); }

  Host::BufferRange Range() const;
  operator Host::BufferRange() const { return Range(); }

  ResourceHandle handle;
};

inline constexpr BufferHandle BufferHandle::nullHandle{};

enum class RendererListHandleType { Renderers, Legacy, Other };

/// It has no stamp: never keep one beyond its execution.
struct RendererListHandle {
  bool IsValid() const { return handle >= 0; }

  RendererListHandleType type = RendererListHandleType::Renderers;
  int handle = -1;
};

}  // namespace Tessaroc::Rendering
