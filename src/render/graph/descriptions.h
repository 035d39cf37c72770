#pragma once

#include <string_view>

#include "host/gfx/buffer.h"
#include "render/graph/verified_graphics_format.h"

namespace Tessaroc::Rendering {

/// The size that scaled textures are relative to: that of the camera being drawn.
namespace RTHandles {
glm::ivec2 ReferenceSize();
void SetReferenceSize(int width, int height);
}  // namespace RTHandles

enum class TextureSizeMode { Explicit, Scale, Functor };
enum class SurfaceType { Normal, RenderTextureColor, RenderTextureDepth, Identifier };

/// A hint for devices with a small, fast memory. The host has none, so it only keeps pooled textures apart.
struct FastMemoryDesc {
  static constexpr int kSpillTop = 1;

  bool inFastMemory = false;
  int flags = 0;
  float residencyFraction = 0;
};

/// With depth bits it describes a depth texture, whatever its colour format.
struct TextureDesc {
  using ScaleFunc = glm::ivec2 (*)(glm::ivec2 referenceSize);

  TextureDesc() = default;
  TextureDesc(int pixelWidth, int pixelHeight, bool dynamicResolution = false)
      : width(pixelWidth), height(pixelHeight), useDynamicScale(dynamicResolution) {}
  explicit TextureDesc(Host::Vec2 factor, bool dynamicResolution = false)
      : sizeMode(TextureSizeMode::Scale), scale(factor), useDynamicScale(dynamicResolution) {}
  explicit TextureDesc(ScaleFunc function, bool dynamicResolution = false)
      : sizeMode(TextureSizeMode::Functor), func(function), useDynamicScale(dynamicResolution) {}
  explicit TextureDesc(const Host::Texture& texture);

  TextureSizeMode sizeMode = TextureSizeMode::Explicit;
  int width = 0;
  int height = 0;
  int slices = 1;
  Host::Vec2 scale{0};
  ScaleFunc func = nullptr;
  int depthBufferBits = 0;
  VerifiedGraphicsFormat colorFormat;
  Host::FilterMode filterMode = Host::FilterMode::Point;
  Host::WrapMode wrapMode = Host::WrapMode::Repeat;
  Host::TextureDimension dimension = Host::TextureDimension::Tex2D;
  bool enableRandomWrite = false;
  bool useMipMap = false;
  bool autoGenerateMips = false;
  bool isShadowMap = false;
  int anisoLevel = 0;
  float mipMapBias = 0;
  int msaaSamples = 1;
  bool bindTextureMS = false;
  bool useDynamicScale = false;
  bool memoryless = false;
  FastMemoryDesc fastMemoryDesc;

  // These take no part in equality.
  std::string_view name;                ///< The graph copies it, and hands out its copy, which lasts for the execution.
  bool fallBackToBlackTexture = false;  ///< Read before any write, it is black.
  bool disableFallBackToImportedTexture = false;
  bool clearBuffer = false;           ///< Cleared in every execution.
  bool clearAfterFirstAlloc = false;  ///< Cleared when it does not come from the pool.
  Host::Color clearColor{0};

  /// At the present reference size.
  glm::ivec2 PixelSize() const;
  Host::TextureSpec ToSpec() const;

  bool operator==(const TextureDesc& other) const;
  size_t Hash() const;
};

struct BufferDesc {
  int count = 0;
  int stride = 0;
  Host::BufferKind target = Host::BufferKind::Structured;
  std::string_view name;  ///< As in TextureDesc.
  int usageFlags = 0;

  bool operator==(const BufferDesc& other) const;
  size_t Hash() const;
};

}  // namespace Tessaroc::Rendering
