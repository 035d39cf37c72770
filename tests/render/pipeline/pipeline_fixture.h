/*
 * Puts a whole render pipeline on a recording device, with a renderer that does what the test
 * tells it. The constructor registers the types, adds the materials and assets that refer to each
 * other by name, and makes the pipeline asset the current one. A test then sets stub->record,
 * calls Frame, and reads the device's records or the published globals.
 */
#pragma once

#include "render/graph/graph_fixture.h"
#include "render/pipeline/render_pipeline.h"
#include "render/register_types.h"

namespace Testing {

/// Records whatever its test says. It supports minimal mode for a camera whose name ends in '*'.
struct StubRendererData : KeshScriptableRendererData {
  using Record = std::function<ScriptableRendererOutput(RenderGraph&, const SetupRenderGraphParameters&)>;

  // Reads record through its owner on each call, so a test can swap the callback between frames
  // without a new renderer. With no callback set it returns a default output.
  struct Renderer : KeshScriptableRenderer {
    explicit Renderer(StubRendererData& owner) : data(owner), disposals(owner.disposals) {}
    void Dispose(bool) override { ++*disposals; }
    ScriptableRendererOutput SetupRenderGraph(RenderGraph& graph, Host::RenderContext&,
                                              const SetupRenderGraphParameters& parameters) override {
      return data.record ? data.record(graph, parameters) : ScriptableRendererOutput();
    }
    bool AttemptReduceSwitchRT(const Host::Camera&, const KeshAdditionalCameraData*) override { return true; }
    // More than the tests see in the end: CamerasAreSizedByQualityTypeAndKnowTheNextOne expects 4
    // samples.
    int MSAA(const Host::Camera&, const KeshAdditionalCameraData*) override { return 8; }
    bool SupportMinimalMode(const Host::Camera& camera, const KeshAdditionalCameraData*,
                            const GetSupportMinimalModeParameters&) override {
      return camera.Owner().Name().ends_with('*');
    }
    StubRendererData& data;
    std::shared_ptr<int> disposals;  ///< Shared, as the asset may dispose it after its data is gone.
  };

  std::unique_ptr<KeshScriptableRenderer> Create() override {
    // Counts the renderers made, so that a test can compare it with the disposals and tell that a
    // changed asset replaced its renderer.
    ++created;
    return std::make_unique<Renderer>(*this);
  }

  Record record;
  int created = 0;
  std::shared_ptr<int> disposals = std::make_shared<int>(0);
};

/// The pipeline, read from data assets, with a stub renderer on the recording device.
struct PipelineFixture : testing::Test {
  PipelineFixture() {
    // Types come first, as the assets below are created from them. The stub is likewise added
    // before the pipeline asset that names it in rendererDataList.
    RegisterTypes();
    Host::RegisterDataAssets<StubRendererData>();
    assets.AddMaterial("Blit", R"([{"reads": ["_SourceTex"]}, {}, {}, {"reads": ["_SourceCubeTex"]}])");
    assets.AddMaterial("Plain", "[{}]");
    assets.AddMaterial("Cluster", R"([{"name": "ClusterClear", "writes": ["_clusterGrid"]},
                                      {"name": "ClusterCull", "writes": ["_clusterGrid"], "reads": ["_invP"]}])");
    assets.Add<KeshRenderPipelineResources>("Resources", R"({"shaders": {
        "blitPS": "Blit", "clusterCullCS": "Cluster", "rtClearPS": "Plain", "copyDepthPS": "Plain",
        "distortionPS": "Plain", "materialErrorPS": "Plain", "rgClearPS": "Plain", "rgResolveDepthPS": "Plain"}})");
    stub = assets.Add<StubRendererData>("Stub");
    asset = assets.Add<KeshRenderPipelineAsset>(
        "Pipeline", R"({"rendererDataList": ["Stub"], "m_renderPipelineResources": "Resources",
                        "m_decalAtlasResolution": "_16"})");
    Host::Graphics::Settings().pipeline = asset;
  }

  void Frame() {
    // Cleared before the step, so the records afterwards belong to this one frame.
    device.ClearRecords();
    app.Step();
  }

  /// The global as the last frame left it.
  Host::ShaderValue Published(Host::PropertyId id) { return context.Globals().Find(id).value(); }

  // Members are built in this order and destroyed in reverse: the app exists before the device is
  // installed, and the assets are released before the app goes.
  TestApp app;
  Host::RecordingDevice& device = Host::RecordingDevice::Install();
  Host::RenderContext& context = Host::RenderContext::Get();
  TestAssets assets;
  Host::Ref<StubRendererData> stub;
  Host::Ref<KeshRenderPipelineAsset> asset;
};

}  // namespace Testing
