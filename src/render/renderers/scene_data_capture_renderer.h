#pragma once

#include "render/data/renderer.h"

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
};

}  // namespace Tessaroc::Rendering
