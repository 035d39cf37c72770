#pragma once

#include "host/gfx/texture.h"
#include "host/scene/component.h"

namespace Game {

/// Paints a small cube of the sky and the sea for the reflection probe on its object, and for the scene's environment
/// when its object also holds that, so that shiny things mirror the scene's colours without a capture. Colours are
/// sRGB.
class SkyReflection final : public Host::Component {
 public:
  Host::Color zenith{0.33f, 0.55f, 0.85f, 1};
  Host::Color horizon{0.95f, 0.8f, 0.62f, 1};
  Host::Color sea{0.05f, 0.2f, 0.3f, 1};
  int size = 16;

  void Describe(Host::Fields& fields) override;

 private:
  void OnCreate() override;

  Host::Color At(Host::Vec3 direction) const;

  std::unique_ptr<Host::Texture> m_cube;
};

}  // namespace Game
