#include "scene_pipeline.h"

#include "host/scene/fields.h"
#include "render/graph/render_graph.h"
#include "render/lights/reflection_probe_manager.h"

namespace Game {
namespace {

using namespace Tessaroc::Rendering;

/// Records the copies of the probes' cubes that the atlas lacks, and a pass that publishes the probes.
void AddReflectionProbes(RenderGraph& graph, std::span<const Host::VisibleProbe> probes) {
  struct ProbeData {
    std::span<const Host::VisibleProbe> probes;  // The culling results last until the graph has run.
  };
  const TextureHandle atlas = ReflectionProbeManager::Instance().UpdateCachedProbes(graph, probes);
  auto builder = graph.AddSetupPass<ProbeData>("Set Reflection Probes");
  builder.Data().probes = probes;
  builder.ReadTexture(atlas);
  builder.SetSetupFunc([](ProbeData& data, SetupGraphContext& context) {
    ReflectionProbeManager::Instance().UpdateGPUData(data.probes, context.cmd);
  });
}

class ProbeSceneRenderer final : public VelkSceneRenderer {
 public:
  using VelkSceneRenderer::VelkSceneRenderer;

 private:
  void AfterCameraSetup(RenderGraph& graph, const Host::Camera& camera, const Host::CullingResults& culling) override {
    VelkSceneRenderer::AfterCameraSetup(graph, camera, culling);
    AddReflectionProbes(graph, culling.Probes());
  }
};

}  // namespace

std::unique_ptr<KeshScriptableRenderer> ProbeSceneRendererData::Create() {
  return CreateSceneRenderer<ProbeSceneRenderer>(*this);
}

void ScenePipeline::Describe(Host::Fields& fields) { fields("pipeline", pipeline); }

void ScenePipeline::OnEnable() { m_replaced = std::exchange(Host::Graphics::Settings().pipeline, pipeline); }

void ScenePipeline::OnDisable() {
  // Unless something else has replaced it since.
  if (Host::Graphics::Settings().pipeline == pipeline) Host::Graphics::Settings().pipeline = m_replaced;
}

}  // namespace Game
