#pragma once

#include <optional>
#include <span>

#include "render/data/render_importance.h"
#include "render/data/visible_light_info.h"

namespace Tessaroc::Rendering {

class IRenderGraphPassBuilderReader;

/// What a renderer hands its light environment. The environment copies the lights that it needs.
struct EnvironmentPassParameters {
  std::optional<VisibleLightInfo> mainLight;
  std::span<const VisibleLightInfo> additionalLights;  ///< Directional ones first.
  MixedLightingMode mixedLightingMode = MixedLightingMode::None;
  int screenWidth = 0;
  int screenHeight = 0;
};

struct EnvironmentPassDecalParameters {
  bool enableDecal = false;
  RenderImportance decalImportance = RenderImportance::NotImportant;  ///< The least that is drawn.
  float decalDrawDistance = 0;
};

/// What a light environment returns: a record whose ReadInfo declares its resources on a pass that is lit by it.
template <class Info>
concept IEnvironmentInfo = requires(const Info& info, IRenderGraphPassBuilderReader& builder) {
  info.ReadInfo(builder);
};

}  // namespace Tessaroc::Rendering
