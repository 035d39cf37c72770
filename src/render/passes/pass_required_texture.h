#pragma once

#include <string>

#include "render/graph/array_pool.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

/// A texture with the global name under which a pass needs it.
struct PassRequiredTexture {
  TextureHandle texture;
  std::string globalName;
  std::string keyword;
};

/// Gathers the textures of a pass of the game in a pooled array: count them first, then place each.
class PassRequiredTextureBinder {
 public:
  int Count = 0;
  PooledArray<PassRequiredTexture> RequiredTextures;  ///< Taken at the first placement.

  void SetCount(int count) { Count = count; }
  void NumberOffIf(bool condition) { Count += condition; }

  /// Throws ArgumentOutOfRangeError beyond the count that the first placement found.
  void Place(TextureHandle texture, std::string_view globalName) {
    if (!RequiredTextures) {
      RequiredTextures = ArrayPool::Get<PassRequiredTexture>(Count);
      m_curIndex = 0;
    }
    if (m_curIndex >= RequiredTextures.size()) throw ArgumentOutOfRangeError("more textures are placed than counted");
    PassRequiredTexture& entry = RequiredTextures[m_curIndex++];
    entry.texture = texture;
    entry.globalName = globalName;
    entry.keyword.clear();
  }

 private:
  size_t m_curIndex = 0;
};

}  // namespace Tessaroc::Rendering
