#pragma once

#include "render/renderers/common_scene_renderer.h"

namespace Tessaroc::Rendering {

class VelkSceneRendererData final : public SceneRendererData {
 public:
  bool oceanProjectGridEnabled = false;
  float oceanLevel = 0;
  float OceanWaveMaxHeight = 5;  ///< Above and below the level.
  float OceanFit = 20;           ///< From the waves to the grid's projector.
  bool OceanShowInSceneWindow = true;

  std::unique_ptr<KeshScriptableRenderer> Create() override;
  void Describe(Host::Fields& fields) override;
};

/// The game's scene renderer: the common one with an ocean.
class VelkSceneRenderer final : public CommonSceneRenderer {
 public:
  explicit VelkSceneRenderer(const VelkSceneRendererData& data) : CommonSceneRenderer(data), m_data(&data) {}

 private:
  void AfterCameraSetup(RenderGraph& graph, const Host::Camera& camera) override;

  Host::Ref<const VelkSceneRendererData> m_data;
};

}  // namespace Tessaroc::Rendering
