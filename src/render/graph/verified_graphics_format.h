#pragma once

#include <functional>
#include <optional>

#include "host/gfx/device_caps.h"
#include "host/gfx/texture.h"

namespace Tessaroc::Rendering {

enum class DefaultFormat { LDR, HDR };

/// A format without its encoding.
enum class RenderTextureFormat { Default, DefaultHDR, Half, Float };
/// Default is sRGB exactly when the active colour space is linear.
enum class ReadWriteMode { Default, Linear, sRGB };

/// A format that the device has confirmed, or that came from the device or from a texture. Nothing is cached.
class VerifiedGraphicsFormat {
 public:
  using Usage = Host::FormatUsage;
  using Optional = std::optional<VerifiedGraphicsFormat>;

  static const VerifiedGraphicsFormat None;
  static const VerifiedGraphicsFormat R8G8B8A8_UNorm;
  static const VerifiedGraphicsFormat R8G8B8A8_SRGB;

  constexpr VerifiedGraphicsFormat() = default;
  /// Checks nothing.
  constexpr explicit VerifiedGraphicsFormat(Host::PixelFormat format) : m_value(format) {}

  static VerifiedGraphicsFormat Default(DefaultFormat kind);
  static VerifiedGraphicsFormat From(const Host::Texture& texture);
  static VerifiedGraphicsFormat Get(RenderTextureFormat format, ReadWriteMode mode);

  // The format when the device supports it, by default for rendering; else the fallback as it is.
  static VerifiedGraphicsFormat Compatible(Host::PixelFormat format, Usage usage, VerifiedGraphicsFormat fallback);
  static VerifiedGraphicsFormat Compatible(Host::PixelFormat format, VerifiedGraphicsFormat fallback);
  static Optional TryVerify(Host::PixelFormat format, Usage usage, Optional fallback = std::nullopt);
  static Optional TryVerify(Host::PixelFormat format, Optional fallback = std::nullopt);

  constexpr Host::PixelFormat Value() const { return m_value; }
  constexpr operator Host::PixelFormat() const { return m_value; }

 private:
  Host::PixelFormat m_value = Host::PixelFormat::None;
};

inline constexpr VerifiedGraphicsFormat VerifiedGraphicsFormat::None{Host::PixelFormat::None};
inline constexpr VerifiedGraphicsFormat VerifiedGraphicsFormat::R8G8B8A8_UNorm{Host::PixelFormat::R8G8B8A8_UNorm};
inline constexpr VerifiedGraphicsFormat VerifiedGraphicsFormat::R8G8B8A8_SRGB{Host::PixelFormat::R8G8B8A8_SRGB};

}  // namespace Tessaroc::Rendering

/// The hash is the format's value.
template <>
struct std::hash<Tessaroc::Rendering::VerifiedGraphicsFormat> {
  size_t operator()(Tessaroc::Rendering::VerifiedGraphicsFormat format) const noexcept {
    return static_cast<size_t>(format.Value());
  }
};
