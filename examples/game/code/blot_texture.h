#pragma once

#include "host/gfx/material.h"
#include "host/scene/component.h"

namespace Game {

/// Paints a round blot, mottled and fading out towards its rim, into a texture of a material when its object is
/// created, so that a decal of a plain colour shows no corners.
class BlotTexture final : public Host::Component {
 public:
  Host::Ref<Host::Material> material;
  std::string property = "_BaseColorMap";
  int size = 64;
  int seed = 0;

  void Describe(Host::Fields& fields) override;

 private:
  void OnCreate() override;

  std::unique_ptr<Host::Texture> m_texture;
};

}  // namespace Game
