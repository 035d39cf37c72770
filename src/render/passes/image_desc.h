#pragma once

#include "render/graph/descriptions.h"

namespace Tessaroc::Rendering {

/// A colour texture that one pass fills and another samples: clamped, and not cleared.
inline TextureDesc ImageDesc(std::string_view name, glm::ivec2 size, VerifiedGraphicsFormat format,
                             Host::FilterMode filter = Host::FilterMode::Bilinear) {
  TextureDesc desc(size.x, size.y);
  desc.name = name;
  desc.colorFormat = format;
  desc.filterMode = filter;
  desc.wrapMode = Host::WrapMode::Clamp;
  return desc;
}

}  // namespace Tessaroc::Rendering
