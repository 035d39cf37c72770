#pragma once

#include "host/gfx/material.h"
#include "host/scene/fields.h"

// Marks for the game's baking tools; nothing reads them at run time.
namespace Tessaroc::Rendering {

class WaterBakingData final : public Host::Component {
 public:
  glm::ivec2 bakeTextureSize{0};
  Host::Ref<Host::Material> bakeMaterial;
  bool bakeOver = false;

  void Describe(Host::Fields& fields) override {
    fields("bakeTextureSize", bakeTextureSize)("bakeMaterial", bakeMaterial)("bakeOver", bakeOver);
  }
};

class WaterDepthBaker final : public Host::Component {};

}  // namespace Tessaroc::Rendering
