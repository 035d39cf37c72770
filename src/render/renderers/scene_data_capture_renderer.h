#pragma once

#include "render/data/renderer.h"
#include "render/data/visible_light_info.h"
#include "render/graph/array_pool.h"

namespace Tessaroc::Rendering {

/// For baking the depth of water: draws opaque geometry straight into the camera's targets, without lights or shadows.
class SceneDataCaptureRenderer final : public KeshScriptableRenderer {
 public:
  using KeshScriptableRenderer::SetupRenderGraph;
  ScriptableRendererOutput SetupRenderGraph(RenderGraph& graph, Host::RenderContext& context,
                                            const SetupRenderGraphParameters& parameters) override;

  bool AttemptReduceSwitchRT(const Host::Camera&, const KeshAdditionalCameraData*) override { return false; }
  int MSAA(const Host::Camera&, const KeshAdditionalCameraData*) override { return 1; }
  bool SupportMinimalMode(const Host::Camera&, const KeshAdditionalCameraData*,
                          const GetSupportMinimalModeParameters&) override {
    return true;
  }

  /// Keeps the additional lights of the split until the camera's passes have run; records nothing without them.
  static void AddDisposePass(RenderGraph& graph, PooledArray<VisibleLightInfo> additionalLights);
};

}  // namespace Tessaroc::Rendering
