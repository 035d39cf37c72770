#pragma once

#include "host/gfx/texture.h"
#include "host/gfx/volume.h"

namespace Tessaroc::Rendering {

/// The settings of one effect in a volume profile. Colours are sRGB.
class IPostProcessComponent : public Host::VolumeComponent {
 public:
  /// Whether it changes the image.
  virtual bool IsActive() const = 0;

 protected:
  // A number is given as {default, lowest, highest}.
  using Float = Host::VolumeParameter<float>;
  using Vector2 = Host::VolumeParameter<Host::Vec2>;
  using Vector4 = Host::VolumeParameter<Host::Vec4>;
  using Color = Host::VolumeParameter<Host::Color>;
  using Texture = Host::VolumeParameter<Host::Ref<Host::Texture>>;
};

}  // namespace Tessaroc::Rendering
