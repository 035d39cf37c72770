#pragma once

#include <functional>
#include <variant>

#include "render/passes/predefined_render_settings.h"
#include "render/renderers/scene_renderer_data.h"

namespace Tessaroc::Rendering {

/// Records the forward frame of a camera. It keeps nothing from one camera to the next, and reads its data anew for
/// each. The light environment, clusters or forward+, is chosen when it is made.
class CommonSceneRenderer : public KeshScriptableRenderer {
 public:
  /// The switches that gate every optional step of one camera.
  struct RenderConfig {
    static const RenderConfig AllDisabled;

    constexpr RenderConfig() = default;
    /// The camera is not read.
    RenderConfig(const SceneRendererData& data, const PostProcessQuality& postProcessQuality,
                 const Host::Camera& camera, const KeshAdditionalCameraData* cameraData);

    bool hasAdditionData = false;
    bool postProcessEnabled = false;
    bool mainLightShadowCastEnabled = false;
    bool additionalLightsShadowCastEnabled = false;
    bool mainLightStaticShadowCastEnabled = false;
    bool anyShadowCastEnabled = false;
    bool needOpaqueTexture = false;
    bool needDepthTexture = false;
    bool needScreenDistortion = false;
  };

  /// What the light environment returns, which both forward passes read.
  struct LightEnvironmentInfo {
    void ReadInfo(IRenderGraphPassBuilderReader& builder) const {
      std::visit([&](const auto& each) { each.ReadInfo(builder); }, info);
    }

    std::variant<ClusterEnvironmentInfo, ForwardEnvironmentInfo> info;
  };
  using EnvironmentCullParameters = std::variant<ClusterCullParameters, ForwardCullParameters>;
  using EnvironmentFunc = std::function<LightEnvironmentInfo(
      RenderGraph&, const Host::Camera&, Host::CullingResults&, const EnvironmentPassParameters&,
      EnvironmentCullParameters, const EnvironmentPassDecalParameters&)>;
  using CullParametersFunc =
      std::function<EnvironmentCullParameters(const SceneRendererData&, const KeshAdditionalCameraData*)>;

  template <class Info, class Cull>
  using EnvironmentAdd = Info (*)(RenderGraph&, const Host::Camera&, Host::CullingResults&,
                                  const EnvironmentPassParameters&, const Cull&, const EnvironmentPassDecalParameters&);
  template <class Cull>
  using CullParametersOf = Cull (*)(const SceneRendererData&, const KeshAdditionalCameraData*);

  /// Lights each camera by `environmentFunc` with the parameters that `environmentCullFunc` gives:
  /// ClusterEnvironment::Add with GetClusterCullParameters, or ForwardEnvironment::Add with GetForwardCullParameters,
  /// for which `notGPUPipeline` is true. The lit lists ask for `lightPassPerObjectData`. Throws ArgumentError when the
  /// data has no postProcessData.
  template <class Info, class Cull>
  CommonSceneRenderer(const SceneRendererData& data, EnvironmentAdd<Info, Cull> environmentFunc,
                      CullParametersOf<Cull> environmentCullFunc, uint32_t lightPassPerObjectData, bool notGPUPipeline)
      : CommonSceneRenderer(data, EraseEnvironment(environmentFunc), CullParametersFunc(environmentCullFunc),
                            lightPassPerObjectData, notGPUPipeline) {}

  /// Destroys the post-processing materials. A renderer that has been disposed throws DisposedError when it records.
  void Dispose(bool disposing) override;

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

  CommonSceneRenderer(const SceneRendererData& data, EnvironmentFunc environmentFunc,
                      CullParametersFunc environmentCullFunc, uint32_t lightPassPerObjectData, bool notGPUPipeline);

  // The cull parameters come from the function that the typed constructor pairs with this one.
  template <class Info, class Cull>
  static EnvironmentFunc EraseEnvironment(EnvironmentAdd<Info, Cull> add) {
    return [add](RenderGraph& graph, const Host::Camera& camera, Host::CullingResults& culling,
                 const EnvironmentPassParameters& parameters, EnvironmentCullParameters cullParameters,
                 const EnvironmentPassDecalParameters& decals) -> LightEnvironmentInfo {
      return {add(graph, camera, culling, parameters, std::get<Cull>(cullParameters), decals)};
    };
  }

  RenderConfig ConfigFor(const Host::Camera& camera, const KeshAdditionalCameraData* additionData) const {
    return RenderConfig(*m_data, m_data->Quality(), camera, additionData);
  }

  std::unique_ptr<PostProcessMaterials> m_postProcessMaterials;
  Host::Ref<const PostProcessResources> m_postProcessResources;
  Host::Ref<const SceneRendererData> m_data;
  uint32_t lightPassPerObjectData;
  EnvironmentFunc environmentFunc;
  CullParametersFunc environmentCullFunc;
  bool noGPUPassBeforeRender;  // Forward+ culls its lights on the workers.
};

inline constexpr CommonSceneRenderer::RenderConfig CommonSceneRenderer::RenderConfig::AllDisabled{};

/// A Renderer made from `data` that lights by clusters where the device can and the data's useGPUPipeline asks for
/// it, else by forward+. Renderer takes the arguments of CommonSceneRenderer's constructor.
template <class Renderer, class Data>
std::unique_ptr<KeshScriptableRenderer> CreateSceneRenderer(const Data& data) {
  using namespace PredefinedRenderSettings;
  if (ClusterEnvironment::Valid() && data.useGPUPipeline) {
    return std::make_unique<Renderer>(data, &ClusterEnvironment::Add, &Data::GetClusterCullParameters,
                                      GPUPipelinePerObjectData, false);
  }
  return std::make_unique<Renderer>(data, &ForwardEnvironment::Add, &Data::GetForwardCullParameters,
                                    GPUPipelinePerObjectData, true);
}

}  // namespace Tessaroc::Rendering
