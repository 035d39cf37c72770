#pragma once

#include "render/renderers/scene_renderer_data.h"

namespace Tessaroc::Rendering {

/// Records the forward frame of a camera. It keeps nothing from one camera to the next, and reads its data anew for
/// each; only the choice between clusters and forward+ is made once.
class CommonSceneRenderer : public KeshScriptableRenderer {
 public:
  /// Throws ArgumentError when the data has no postProcessData.
  explicit CommonSceneRenderer(const SceneRendererData& data);

  using KeshScriptableRenderer::SetupRenderGraph;
  ScriptableRendererOutput SetupRenderGraph(RenderGraph& graph, Host::RenderContext& context,
                                            const SetupRenderGraphParameters& parameters) final;

  bool AttemptReduceSwitchRT(const Host::Camera& camera, const KeshAdditionalCameraData* additionData) final;
  int MSAA(const Host::Camera& camera, const KeshAdditionalCameraData* additionData) final;
  bool SupportMinimalMode(const Host::Camera& camera, const KeshAdditionalCameraData* additionData,
                          const GetSupportMinimalModeParameters& parameters) final;

 protected:
  /// Records further passes between the camera's set-up and its geometry. `culling` is what the camera sees, until the
  /// graph has run.
  virtual void AfterCameraSetup(RenderGraph&, const Host::Camera&, const Host::CullingResults& /*culling*/) {}

 private:
  class CameraFrame;

  Host::Ref<const SceneRendererData> m_data;
  Host::Ref<const PostProcessResources> m_postProcessResources;
  PostProcessMaterials m_postProcessMaterials;
  bool m_noGPUPassBeforeRender;  // Forward+ culls its lights on the workers.
};

}  // namespace Tessaroc::Rendering
