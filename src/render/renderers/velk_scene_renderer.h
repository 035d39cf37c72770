#pragma once

#include "render/renderers/common_scene_renderer.h"

namespace Tessaroc::Rendering {

/// A game derives from this and from VelkSceneRenderer to record passes of its own as well.
class VelkSceneRendererData : public SceneRendererData {
 public:
  bool oceanProjectGridEnabled = false;
  float oceanLevel = 0;
  float oceanWaveMaxHeight = 5;  ///< Above and below the level.
  float oceanFit = 20;           ///< From the waves to the grid's projector.
  bool oceanShowInSceneWindow = true;

  float OceanWaveMaxHeight() const { return oceanWaveMaxHeight; }
  float OceanFit() const { return oceanFit; }
  bool OceanShowInSceneWindow() const { return oceanShowInSceneWindow; }

  std::unique_ptr<KeshScriptableRenderer> Create() override;
  void Describe(Host::Fields& fields) override;
};

/// The game's scene renderer: the common one with an ocean. An override of AfterCameraSetup calls this one first.
class VelkSceneRenderer : public CommonSceneRenderer {
 public:
  /// Takes the arguments of CommonSceneRenderer's constructor.
  template <class Info, class Cull>
  VelkSceneRenderer(const VelkSceneRendererData& data, EnvironmentAdd<Info, Cull> environmentFunc,
                    CullParametersOf<Cull> environmentCullFunc, uint32_t lightPassPerObjectData, bool notGPUPipeline)
      : CommonSceneRenderer(data, environmentFunc, environmentCullFunc, lightPassPerObjectData, notGPUPipeline),
        m_data(&data) {}

 protected:
  void AfterCameraSetup(RenderGraph& graph, const Host::Camera& camera, const Host::CullingResults& culling) override;

 private:
  Host::Ref<const VelkSceneRendererData> m_data;
};

}  // namespace Tessaroc::Rendering
