/*
 * Pairs a renderer that has no state of its own with the data class that creates a new one on each
 * call.
 */
#pragma once

#include "render/data/renderer.h"

namespace Tessaroc::Rendering {

/// For cameras that draw the user interface alone: transparent objects, without lights or post-processing.
class UIRenderer final : public KeshScriptableRenderer {
 public:
  using KeshScriptableRenderer::SetupRenderGraph;
  // The using declaration above keeps the base class's overloads of this name visible, which this
  // override would otherwise hide.
  ScriptableRendererOutput SetupRenderGraph(RenderGraph& graph, Host::RenderContext& context,
                                            const SetupRenderGraphParameters& parameters) override;

  bool AttemptReduceSwitchRT(const Host::Camera&, const KeshAdditionalCameraData*) override { return true; }
  // One sample per pixel for every camera, whatever its additional data holds.
  int MSAA(const Host::Camera&, const KeshAdditionalCameraData*) override { return 1; }
  bool SupportMinimalMode(const Host::Camera& camera, const KeshAdditionalCameraData* additionData,
                          const GetSupportMinimalModeParameters& parameters) override;
};

class UIRendererData final : public KeshScriptableRendererData {
 public:
  std::unique_ptr<KeshScriptableRenderer> Create() override { return std::make_unique<UIRenderer>(); }
};

}  // namespace Tessaroc::Rendering
