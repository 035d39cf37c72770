#pragma once

#include <array>

#include "host/gfx/texture.h"

namespace Host {

inline constexpr int kMaxColorTargets = 8;

BOOST_DEFINE_ENUM_CLASS(LoadAction, Load, Clear, DontCare)
/// Without a texture to resolve into, both ways of resolving just store.
BOOST_DEFINE_ENUM_CLASS(StoreAction, Store, Resolve, StoreAndResolve, DontCare)

enum ClearFlags : uint8_t {
  kClearNone = 0,
  kClearColor = 1,
  kClearDepth = 2,
  kClearStencil = 4,
  kClearDepthStencil = 6,
  kClearAll = 7,
};

enum class Topology : uint8_t { Triangles, Quads };

struct Attachment {
  TextureView view;
  LoadAction load = LoadAction::Load;
  StoreAction store = StoreAction::Store;
  Color clearColor{0};
  TextureView resolve;  ///< Filled when a native pass ends.
};

/// What draws go to. The depth target may be larger than the colour targets.
struct Targets {
  std::array<Attachment, kMaxColorTargets> colors;
  int colorCount = 0;
  Attachment depth;
  float clearDepth = 1;  ///< 1 is far.
  uint32_t clearStencil = 0;
};

}  // namespace Host
