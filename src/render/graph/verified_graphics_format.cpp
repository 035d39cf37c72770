/*
 * Chooses pixel formats by asking the device for its defaults and for what it supports, anew on
 * each call.
 */
#include "render/graph/verified_graphics_format.h"

#include "host/gfx/render_settings.h"

namespace Tessaroc::Rendering {

using Host::PixelFormat;
using Verified = VerifiedGraphicsFormat;

Verified Verified::Default(DefaultFormat kind) {
  return Verified(kind == DefaultFormat::HDR ? Host::Graphics::DefaultHdrFormat() : Host::Graphics::DefaultLdrFormat());
}

Verified Verified::From(const Host::Texture& texture) { return Verified(texture.Spec().format); }

Verified Verified::Get(RenderTextureFormat format, ReadWriteMode mode) {
  // The mode plays no part for the HDR, half and float formats. It matters only for the plain
  // default, where Linear gives UNorm.
  if (format == RenderTextureFormat::DefaultHDR) return Default(DefaultFormat::HDR);
  if (format == RenderTextureFormat::Half) return Verified(PixelFormat::R16G16B16A16_SFloat);
  if (format == RenderTextureFormat::Float) return Verified(PixelFormat::R32G32B32A32_SFloat);
  if (mode == ReadWriteMode::Default) return Default(DefaultFormat::LDR);
  return mode == ReadWriteMode::sRGB ? R8G8B8A8_SRGB : R8G8B8A8_UNorm;
}

Verified Verified::Compatible(PixelFormat format, Usage usage, Verified fallback) {
  // The fallback always holds a value here, so the result does too and can be dereferenced.
  return *TryVerify(format, usage, fallback);
}

Verified Verified::Compatible(PixelFormat format, Verified fallback) { return *TryVerify(format, fallback); }

Verified::Optional Verified::TryVerify(PixelFormat format, Usage usage, Optional fallback) {
  // The fallback is returned without being checked against the device; left out, it gives an empty
  // result.
  return Host::Graphics::Caps().Supports(format, usage) ? Verified(format) : fallback;
}

Verified::Optional Verified::TryVerify(PixelFormat format, Optional fallback) {
  return TryVerify(format, Usage::Render, fallback);
}

}  // namespace Tessaroc::Rendering
