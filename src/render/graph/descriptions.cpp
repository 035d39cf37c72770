/*
 * Turns descriptions into pixel sizes, host specs and comparison keys. Scaled and functor textures
 * store no pixel size: PixelSize works it out from one shared reference size at each call, so the
 * same description can give another result after SetReferenceSize. Equality and hashing both go
 * through KeyOf, which keeps equal descriptions hashing alike.
 */
#include "render/graph/descriptions.h"

#include <tuple>

#include "host/system/screen.h"

namespace Tessaroc::Rendering {
namespace {

// Starts at the screen size found when it is constructed, until SetReferenceSize replaces it.
struct Reference {
  glm::ivec2 size = Host::Screen::Size();
};

// Size fields that the mode does not use become zero, so a Scale description with a leftover width
// of 640 still equals one with 0. A new field that must keep textures apart has to be added here.
auto KeyOf(const TextureDesc& d) {
  const bool isExplicit = d.sizeMode == TextureSizeMode::Explicit;
  const Host::Vec2 scale = d.sizeMode == TextureSizeMode::Scale ? d.scale : Host::Vec2(0);
  return std::tuple(isExplicit ? d.width : 0, isExplicit ? d.height : 0, scale.x, scale.y,
                    d.sizeMode == TextureSizeMode::Functor ? d.func : nullptr, d.mipMapBias, d.slices,
                    d.depthBufferBits, d.colorFormat.Value(), d.filterMode, d.wrapMode, d.dimension, d.memoryless,
                    d.anisoLevel, d.enableRandomWrite, d.useMipMap, d.autoGenerateMips, d.isShadowMap, d.bindTextureMS,
                    d.useDynamicScale, d.msaaSamples, d.fastMemoryDesc.inFastMemory);
}

auto KeyOf(const BufferDesc& d) { return std::tuple(d.count, d.stride, d.target, d.usageFlags); }

template <class... Parts>
size_t HashOf(const std::tuple<Parts...>& key) {
  size_t hash = 17;
  // The fold runs left to right, so position counts: parts hashing to 1 and 2 give (17 * 23 + 1) *
  // 23 + 2 = 9018, and swapped 9040.
  std::apply([&](const Parts&... part) { ((hash = hash * 23 + std::hash<Parts>()(part)), ...); }, key);
  return hash;
}

}  // namespace

glm::ivec2 RTHandles::ReferenceSize() { return Global<Reference>().size; }

void RTHandles::SetReferenceSize(int width, int height) {
  // A size of 0 by 0 becomes 1 by 1.
  Global<Reference>().size = glm::max(glm::ivec2(width, height), 1);
}

// The result is in Explicit mode; dynamic scale, memoryless and the clear settings keep their
// defaults.
TextureDesc::TextureDesc(const Host::Texture& texture) : TextureDesc(texture.Width(), texture.Height()) {
  const Host::TextureSpec& spec = texture.Spec();
  slices = spec.slices;
  depthBufferBits = spec.depthBits;
  colorFormat = VerifiedGraphicsFormat::From(texture);
  filterMode = spec.filter;
  wrapMode = spec.wrap;
  dimension = spec.dimension;
  enableRandomWrite = spec.randomWrite;
  useMipMap = spec.mips;
  autoGenerateMips = spec.autoMips;
  isShadowMap = spec.shadowMap;
  anisoLevel = spec.anisotropy;
  mipMapBias = spec.mipBias;
  msaaSamples = spec.samples;
  bindTextureMS = spec.bindMultisampled;
  name = texture.Name();
}

glm::ivec2 TextureDesc::PixelSize() const {
  if (sizeMode == TextureSizeMode::Explicit) return {width, height};
  const glm::ivec2 reference = RTHandles::ReferenceSize();
  // Scale 0.25 of 1365 by 767 gives 341 by 192, and a tiny scale still gives one pixel.
  if (sizeMode == TextureSizeMode::Scale) return glm::max(glm::ivec2(glm::round(scale * Host::Vec2(reference))), 1);
  if (!func) throw ArgumentNullError("func");
  return func(reference);
}

Host::TextureSpec TextureDesc::ToSpec() const {
  const glm::ivec2 size = PixelSize();
  return {.width = size.x,
          .height = size.y,
          .slices = slices,
          .dimension = dimension,
          .format = depthBufferBits > 0 ? Host::PixelFormat::None : colorFormat.Value(),
          .depthBits = depthBufferBits,
          .samples = msaaSamples,
          .filter = filterMode,
          .wrap = wrapMode,
          .mips = useMipMap,
          .autoMips = autoGenerateMips,
          .randomWrite = enableRandomWrite,
          .shadowMap = isShadowMap,
          .bindMultisampled = bindTextureMS,
          .anisotropy = anisoLevel,
          .mipBias = mipMapBias};
}

bool TextureDesc::operator==(const TextureDesc& other) const { return KeyOf(*this) == KeyOf(other); }
size_t TextureDesc::Hash() const { return HashOf(KeyOf(*this)); }

bool BufferDesc::operator==(const BufferDesc& other) const { return KeyOf(*this) == KeyOf(other); }
size_t BufferDesc::Hash() const { return HashOf(KeyOf(*this)); }

}  // namespace Tessaroc::Rendering
