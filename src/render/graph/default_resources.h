#pragma once

#include "render/graph/descriptions.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

class RenderGraphResourceRegistry;

/// The textures that every execution imports. The host draws one view, so the XR ones are plain textures.
struct RenderGraphDefaultResources {
  TextureHandle blackTexture;
  TextureHandle whiteTexture;
  TextureHandle clearTextureXR;
  TextureHandle magentaTextureXR;
  TextureHandle blackTextureXR;
  TextureHandle blackTextureArrayXR;
  TextureHandle blackUIntTextureXR;
  TextureHandle blackTexture3DXR;
  TextureHandle whiteTextureXR;
  TextureHandle defaultShadowTexture;

  void Import(RenderGraphResourceRegistry& registry);

  /// They are imported first, so they take the lowest slots of the registry.
  bool Holds(int slot) const { return slot <= defaultShadowTexture.handle.Index(); }

  /// The one that looks like a cleared texture of this description, or the null handle.
  TextureHandle StandInFor(const TextureDesc& desc) const;
};

}  // namespace Tessaroc::Rendering
