#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/gfx/pixel_format.h"
#include "host/system/math.h"

namespace Host {

BOOST_DEFINE_ENUM_CLASS(GraphicsApi, Null, OpenGLES2, OpenGLES3, OpenGLCore, Vulkan, Metal, Direct3D11)

/// What a device can do. The defaults are those of a phone with OpenGL ES 3.1.
struct DeviceCaps {
  std::string name = "Null Device";
  std::string vendor = "none";
  std::string apiVersion = "none";
  int memoryMegabytes = 0;  ///< 0 when unknown.
  GraphicsApi api = GraphicsApi::OpenGLES3;
  int minimumGlesVersion = 31;  ///< What the application requires, in tenths.
  int shaderLevel = 50;
  bool mobile = true;
  bool compute = true;
  int maxComputeGroupSize = 128;
  bool textureArrays = true;
  bool astc = false;
  bool astcHdr = false;
  bool rayTracing = false;
  bool multisampledTextures = true;
  int maxSamples = 4;
  int maxColorTargets = 8;
  bool resolvesDepth = false;
  bool reversedDepth = false;  ///< Clip z runs from 1 at the near plane to 0 at the far one.
  bool originAtTop = false;
  bool hiddenSurfaceRemoval = false;
  bool needsSrgbBlit = false;  ///< The back buffer does not encode sRGB by itself.
  std::array<uint32_t, 3> unsupportedFormats{};

  bool Supports(PixelFormat format, FormatUsage usage) const {
    return format != PixelFormat::None &&
           !(unsupportedFormats[static_cast<int>(usage)] >> static_cast<int>(format) & 1);
  }
  void Forbid(PixelFormat format, FormatUsage usage) {
    unsupportedFormats[static_cast<int>(usage)] |= 1u << static_cast<int>(format);
  }

  /// The highest sample count that is supported and not above `wanted`.
  int SupportedSamples(int wanted) const;

  /// A camera's projection in this device's convention.
  Mat4 DeviceProjection(const Mat4& projection, bool intoTexture) const;
};

namespace Graphics {

/// Of the current device. Never keep the answer in a static.
const DeviceCaps& Caps();

}  // namespace Graphics
}  // namespace Host
