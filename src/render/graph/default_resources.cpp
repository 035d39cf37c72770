/*
 * Imports the host's built-in textures into the registry, and matches one of them to a description
 * whose cleared contents would look the same.
 */
#include "render/graph/default_resources.h"

#include "render/graph/resource_registry.h"

namespace Tessaroc::Rendering {

void RenderGraphDefaultResources::Import(RenderGraphResourceRegistry& registry) {
  using enum Host::BuiltInTexture;
  const auto take = [&](Host::BuiltInTexture which) { return registry.ImportTexture(&Host::GetBuiltInTexture(which)); };
  blackTexture = blackTextureXR = take(Black);
  whiteTexture = whiteTextureXR = take(White);
  clearTextureXR = take(Clear);
  magentaTextureXR = take(Magenta);
  blackTextureArrayXR = take(BlackArray);
  blackUIntTextureXR = take(BlackUInt);
  blackTexture3DXR = take(Black3D);
  // Must stay the last import: Holds takes each slot up to this one for a default texture.
  defaultShadowTexture = take(FarShadow);
}

TextureHandle RenderGraphDefaultResources::StandInFor(const TextureDesc& desc) const {
  if (desc.bindTextureMS) return {};
  if (desc.depthBufferBits > 0) return whiteTexture;
  const auto clearsTo = [&](Host::Color color) {
    // A squared distance, so colours less than about 0.00001 apart count as equal. A 2D texture
    // cleared to {0, 0, 0, 0.5} matches nothing and gets the null handle.
    return glm::dot(desc.clearColor - color, desc.clearColor - color) < 1e-10f;
  };
  const bool black = clearsTo({0, 0, 0, 1}) || clearsTo({0, 0, 0, 0});
  if (desc.dimension == Host::TextureDimension::Tex3D && black) return blackTexture3DXR;
  if (desc.dimension != Host::TextureDimension::Tex2D) return {};
  if (black) return blackTexture;
  return clearsTo({1, 1, 1, 1}) ? whiteTexture : TextureHandle();
}

}  // namespace Tessaroc::Rendering
