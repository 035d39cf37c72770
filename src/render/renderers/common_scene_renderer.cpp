/*
 * Records the forward frame of one camera into the render graph. SetupRenderGraph culls the scene
 * and then builds a CameraFrame for that single recording, whose members carry the split lights,
 * light environment, shadow maps and current buffers from step to step. A step that yields a new
 * colour or depth target stores it back in m_buffers, so the next step reads what the last one
 * left, and the calls in Record must stay in an order that respects this. AttemptReduceSwitchRT
 * and SupportMinimalMode answer questions about a camera from the same kind of RenderConfig that
 * gates the steps.
 */
#include "render/renderers/common_scene_renderer.h"

#include "render/lights/light_util.h"
#include "render/passes/blit_pass.h"
#include "render/passes/copy_depth_pass.h"
#include "render/passes/draw_render_utils.h"
#include "render/passes/forward_pass.h"
#include "render/passes/screen_distortion_pass.h"
#include "render/passes/setup_passes.h"
#include "render/pipeline/render_pipeline.h"
#include "render/post/color_grading_lut_pass.h"
#include "render/post/hbao_pass.h"
#include "render/post/post_process_pass.h"
#include "render/renderers/camera_steps.h"
#include "render/shadows/additional_lights_shadow_pass.h"
#include "render/shadows/main_light_shadow_passes.h"

namespace Tessaroc::Rendering {
namespace {

// Optional inputs of the transparent pass. Read declares them to the graph and Use binds them as
// shader globals. Both make the same validity test, so a texture is bound only if it was also
// declared as read; keep the two in step when adding one.
struct TransparentAttachedData {
  void Read(IRenderGraphPassBuilderReader& builder) const {
    if (cameraDepthTexture.IsValid()) builder.ReadTexture(cameraDepthTexture);
    if (cameraOpaqueTexture.IsValid()) builder.ReadTexture(cameraOpaqueTexture);
  }
  void Use(SetupCommandBuffer& cmd) const {
    if (cameraDepthTexture.IsValid()) cmd.SetGlobalTexture("_CameraDepthTexture", cameraDepthTexture);
    if (cameraOpaqueTexture.IsValid()) cmd.SetGlobalTexture("_CameraOpaqueTexture", cameraOpaqueTexture);
  }

  TextureHandle cameraDepthTexture;
  TextureHandle cameraOpaqueTexture;
};

// Runs in the constructor's first member initialiser, so data without resources throws before any
// member has been built.
const PostProcessResources& ResourcesOf(const SceneRendererData& data) {
  if (!data.postProcessData) throw ArgumentError("A scene renderer's data needs postProcessData.");
  return *data.postProcessData;
}

// Dispose leaves a null pointer behind, which becomes a DisposedError here instead of a null
// dereference.
const PostProcessMaterials& Materials(const std::unique_ptr<PostProcessMaterials>& materials) {
  if (!materials) throw DisposedError("The scene renderer has been disposed.");
  return *materials;
}

}  // namespace

/// The recording of one camera, with what its steps hand to each other.
class CommonSceneRenderer::CameraFrame {
 public:
  CameraFrame(CommonSceneRenderer& renderer, RenderGraph& graph, const SetupRenderGraphParameters& parameters,
              Host::CullingResults& culling)
      : m_renderer(renderer), m_graph(graph), m_parameters(parameters), m_culling(culling) {}

  ScriptableRendererOutput Record() {
    ShaderTimeValuesSetupPass::Add(m_graph);
    // Comes before the shadows, which take the main and additional lights from the split made
    // here.
    AddLights();
    AddColorGradingLut();
    AddShadows();
    // A depth-only camera uses AllDisabled, where hasAdditionData is false, so it is set up as a
    // base camera even if it has data of its own.
    CameraSteps::AddCameraSetup(m_graph, m_parameters, m_config.hasAdditionData ? m_cameraData : nullptr);
    m_renderer.AfterCameraSetup(m_graph, m_camera, m_culling);
    AddOpaque();
    // Taken after the opaque pass and before the transparent one, so transparent shaders read the
    // depth of opaque geometry alone.
    const TextureHandle depthTexture = DepthTextureBlitPass::AddPass(m_graph, m_config.needDepthTexture,
                                                                     m_buffers.depth, m_data.depthTextureDownSample);
    // Replaces the colour buffer, so it has to precede the grab: the opaque texture then includes
    // its result.
    AddOcclusion();
    AddTransparent({depthTexture, GrabOpaqueTexture()});
    AddDistortion();
    AddOutput();
    ShaderKeywordsResetPass::Add(m_graph, m_data.shaderKeywordsNeedReset);
    // Moves the light array out of m_lights, so no step that reads the additional lights may
    // follow.
    CameraSteps::AddDisposePass(m_graph, std::move(m_lights.additionalLights));
    // After the last camera the image belongs in the camera's own target and nothing is handed on.
    // Otherwise the next camera gets these buffers to continue with.
    if (m_parameters.blitToFinal) return {};
    return {m_buffers.color, m_buffers.depth};
  }

 private:
  void AddLights();
  void AddShadows();
  void AddOpaque();
  TextureHandle GrabOpaqueTexture();
  void AddTransparent(const TransparentAttachedData& attached);
  void AddDistortion();
  void AddColorGradingLut();
  void AddOcclusion();
  void AddPostProcess();
  void AddOutput();

  CommonSceneRenderer& m_renderer;
  RenderGraph& m_graph;
  const SetupRenderGraphParameters& m_parameters;
  Host::CullingResults& m_culling;

  // These initialisers run in the order of declaration and build on each other: m_data needs
  // m_renderer, and m_config needs m_data, m_camera, m_cameraData and m_depthOnly. Moving a member
  // above one that it reads would use it before it is set.
  const SceneRendererData& m_data = *m_renderer.m_data;
  KeshRenderPipelineAsset& m_asset = *KeshRenderPipeline::currentAsset();
  const PipelineCommonMaterials& m_materials = m_asset.CommonMaterials();
  const Host::Camera& m_camera = m_parameters.camera;
  const KeshAdditionalCameraData* m_cameraData = m_parameters.additionData;
  const bool m_depthOnly = KeshRenderPipeline::IsOffscreenDepthOnly(
      m_parameters.colorCameraTarget, m_parameters.depthCameraTarget, m_parameters.blitToFinal);
  // With depth as the sole output, post-processing, shadows, texture copies and distortion are all
  // switched off, whatever the data asks for.
  const RenderConfig m_config =
      m_depthOnly ? RenderConfig::AllDisabled : RenderConfig(m_data, m_data.Quality(), m_camera, m_cameraData);
  // Stands before m_buffers so that a disposed renderer throws before buffers are acquired.
  const PostProcessMaterials& m_postProcessMaterials = Materials(m_renderer.m_postProcessMaterials);

  CameraSteps::Buffers m_buffers = CameraSteps::AcquireBuffers(m_graph, m_parameters, m_parameters.msaa);
  // Stays invalid unless AddOpaque creates it.
  TextureHandle m_normalBuffer;
  TextureHandle m_colorGradingLut;
  LightUtil::LightSplit m_lights;
  LightEnvironmentInfo m_environment;
  ShadowmapsInfo m_shadowmaps;
};

void CommonSceneRenderer::CameraFrame::AddLights() {
  m_lights = LightUtil::SplitLights(m_culling.Lights(), m_culling.Parameters().cullingMask, m_asset.shadowDepthBias,
                                    m_asset.shadowNormalBias);
  const EnvironmentPassParameters lights{m_lights.mainLight, m_lights.additionalLights, m_lights.mixedLightingMode,
                                         m_parameters.renderWidth, m_parameters.renderHeight};
  const EnvironmentPassDecalParameters decals{m_data.enableDecal, m_data.decalImportance, m_data.decalDistance};
  // The cull parameters travel as a variant, and the erased environment function takes out the one
  // type it was made for. The two functions must therefore come from the same pair, or std::get
  // throws.
  m_environment = m_renderer.environmentFunc(m_graph, m_camera, m_culling, lights,
                                             m_renderer.environmentCullFunc(m_data, m_cameraData), decals);
}

void CommonSceneRenderer::CameraFrame::AddShadows() {
  const auto& [mainLight, mainLightData, additionalLights, mixedLightingMode] = m_lights;
  const bool soft = m_data.SoftShadows() && ShadowUtil::AnyLightCastingSoftShadows(mainLight, additionalLights);
  // The null tests come before the read of mainLightData. A true result also guarantees a main
  // light, which the static pass below dereferences without testing again.
  const bool hasStaticMap =
      m_config.mainLightStaticShadowCastEnabled && mainLight && mainLightData && mainLightData->StaticShadowEnabled;
  const Host::ShadowCasters casters = hasStaticMap ? Host::ShadowCasters::Dynamic : Host::ShadowCasters::All;
  // The distance that culling ran with, so the shadow maps and the culled scene cover the same
  // range.
  const float distance = m_culling.Parameters().shadowDistance;
  m_shadowmaps.softShadow = soft;
  m_shadowmaps.mainlightShadowmapIsCascade = m_data.MainLightShadowCascadeCount() != CascadeCount::_1;

  // A map that is not recorded leaves its handle in m_shadowmaps at the default, and both forward
  // passes receive the struct in that state.
  if (m_config.mainLightShadowCastEnabled && mainLight) {
    const CascadeCount count = m_data.MainLightShadowCascadeCount();
    const Host::Vec3 split = m_cameraData ? m_cameraData->CalcSplitData(count) : ShadowSetting::DefaultCascadeSplitData;
    m_shadowmaps.mainlightShadowmap = DirectionalStandardShadowPass::Add(
        m_graph, m_culling, *mainLight, {distance, m_data.MainLightShadowmapResolution(), count, split, soft}, casters);
  }
  if (hasStaticMap) {
    const CascadeCount count = m_data.MainLightStaticShadowCascadeCount();
    const Host::Vec3 split =
        m_cameraData ? m_cameraData->CalcStaticSplitData(count) : ShadowSetting::DefaultCascadeSplitData;
    m_shadowmaps.mainlightStaticShadowmap =
        MainLightStaticShadowPass::Add(m_graph, m_culling, *mainLight, mainLightData,
                                       {distance, m_data.StaticMainLightShadowmapResolution(), count, split, soft});
  }
  if (m_config.additionalLightsShadowCastEnabled) {
    m_shadowmaps.additionallightShadowmap = AdditionalLightsShadowPass::Add(
        m_graph, m_culling, additionalLights, m_data.AdditionalLightsShadowmapResolution(), casters, soft);
  }
}

void CommonSceneRenderer::CameraFrame::AddOpaque() {
  using namespace DrawRenderUtils;
  using namespace PredefinedRenderSettings;
  // Occlusion is the consumer of the normals in this frame, so the first argument is false when
  // post-processing is off or HBAO cannot run.
  if (PassUtilities::NeedNormalBuffer(m_config.postProcessEnabled && HBAOPass::Valid(), m_parameters.stack,
                                      m_data.Quality())) {
    // Drawn in the same pass as colour and depth, whose attachments must agree in size and sample
    // count, hence the render size and the camera's msaa.
    m_normalBuffer = KeshRenderPipeline::CreateNormalBuffer("Camera Normal", m_graph, m_parameters.renderWidth,
                                                            m_parameters.renderHeight, m_parameters.msaa, false);
  }
  // The order is fixed by the fields of Lists: depth only, lit opaque, material errors, skybox.
  // The depth list asks for no per-object data because it does no lighting, and the skybox handle
  // stays empty unless the camera clears to a skybox.
  const RendererListCollection::Lists lists{
      m_graph.CreateRendererList(
          CreateRendererListDesc(m_culling, DepthOnlyShaderIds, OpaqueRenderQueueRange, DepthOnlySortingCriteria(), 0)),
      m_graph.CreateRendererList(CreateRendererListDesc(m_culling, OpaqueShaderIds, OpaqueRenderQueueRange,
                                                        OpaqueSortingCriteria(), m_renderer.lightPassPerObjectData)),
      m_graph.CreateRendererList(
          CreateOpaqueMaterialErrorRendererListDesc(m_materials.materialError.get(), 0, m_culling)),
      m_camera.clear == Host::CameraClear::Skybox ? m_graph.CreateSkyboxRendererList(m_camera) : RendererListHandle()};
  const GeometryPassOutput output = ForwardPass::Add(
      "Forward Opaque", m_graph, {m_buffers.color, m_buffers.depth, m_normalBuffer, m_parameters.msaa, true},
      LoadStoreInfo(m_camera, m_buffers.previousColor, m_parameters.msaa, false, false), m_shadowmaps, m_environment,
      lists);
  // Later steps must go on with the handles that the pass returns, not with those it was given.
  m_buffers.color = output.colorBuffer;
  m_buffers.depth = output.depthBuffer;
  m_normalBuffer = output.normalBuffer;
}

// Returns an invalid handle when no opaque texture is wanted, which TransparentAttachedData then
// neither declares nor binds.
TextureHandle CommonSceneRenderer::CameraFrame::GrabOpaqueTexture() {
  if (!m_config.needOpaqueTexture) return {};
  // Uses the camera's own colour format, so the copy holds the same range of values as its source.
  const TextureHandle texture = KeshRenderPipeline::CreateColorBuffer(
      "Camera Opaque Texture", m_graph, DownSampled(m_parameters.renderWidth, m_data.opaqueTextureDownSample),
      DownSampled(m_parameters.renderHeight, m_data.opaqueTextureDownSample), CameraSteps::ColorFormat(m_parameters),
      false, Host::Color(0));
  return BlitPass::AddPass("Grab Opaque Texture", m_graph, m_buffers.color, texture, m_materials.blit.get(), 0);
}

void CommonSceneRenderer::CameraFrame::AddTransparent(const TransparentAttachedData& attached) {
  using namespace DrawRenderUtils;
  using namespace PredefinedRenderSettings;
  const RendererListCollection::Lists lists{
      m_graph.CreateRendererList(CreateRendererListDesc(m_culling, TransparentShaderIds, TransparentRenderQueueRange,
                                                        TransparentSortingCriteria, m_renderer.lightPassPerObjectData)),
      m_graph.CreateRendererList(
          CreateTransparentMaterialErrorRendererListDesc(m_materials.materialError.get(), 0, m_culling))};
  // Depth may be dropped only if nothing after this pass reads it. A following camera, the
  // depth-only output, distortion and post-processing all take it. For example, the last camera
  // with distortion and post-processing off gives true, and switching on either one gives false.
  // needDepthTexture does not count, as that copy was made before this pass.
  const bool discardDepth =
      m_parameters.blitToFinal && !m_depthOnly && !m_config.needScreenDistortion && !m_config.postProcessEnabled;
  // The result is not stored, so the steps that follow read the same colour and depth handles that
  // this pass draws into.
  ForwardPass::Add("Forward Transparent", m_graph, {m_buffers.color, m_buffers.depth},
                   LoadStoreInfo(1, discardDepth, true), m_shadowmaps, m_environment, attached, lists);
}

void CommonSceneRenderer::CameraFrame::AddDistortion() {
  // Without distortion m_buffers.color stays as it is, and the output step reads the transparent
  // pass's image directly.
  if (!m_config.needScreenDistortion || !ScreenDistortionPass::Valid()) return;
  m_buffers.color =
      ScreenDistortionPass::Add(m_graph, m_culling, m_materials.distortionBlit.get(), m_buffers.color, m_buffers.depth);
}

void CommonSceneRenderer::CameraFrame::AddColorGradingLut() {
  // The same switch gates AddPostProcess, the one reader of this table, so the table has been
  // recorded whenever it is needed.
  if (!m_config.postProcessEnabled) return;
  m_colorGradingLut = ColorGradingLutPass::Add(m_graph, m_camera, m_parameters.stack,
                                               m_postProcessMaterials.colorGradingLutBaker.get());
}

void CommonSceneRenderer::CameraFrame::AddOcclusion() {
  if (!m_config.postProcessEnabled) return;
  // The last argument permits combining passes. It is false whenever an opaque texture is needed,
  // whatever the asset says, because the grab that follows has to read the finished colour as a
  // texture.
  m_buffers.color = OpaquePostProcessPass::Add(m_graph, m_camera, m_parameters.stack, m_postProcessMaterials,
                                               m_data.Quality(), m_buffers.color, m_buffers.depth, m_normalBuffer,
                                               !m_config.needOpaqueTexture && m_asset.CombineRenderPass);
}

void CommonSceneRenderer::CameraFrame::AddPostProcess() {
  // The last camera writes to its pixel rectangle, with opaque black passed for a viewport that is
  // not the default. An earlier camera passes on what is known of the next one instead.
  const auto parameters =
      m_parameters.blitToFinal
          ? PostProcessPassParameters(m_buffers.color, m_buffers.depth, m_colorGradingLut,
                                      m_parameters.colorCameraTarget, m_parameters.depthCameraTarget,
                                      m_parameters.basePixelRect, !m_parameters.isDefaultViewport, {0, 0, 0, 1})
          : PostProcessPassParameters(m_buffers.color, m_buffers.depth, m_colorGradingLut,
                                      m_parameters.colorCameraTarget, m_parameters.depthCameraTarget,
                                      m_parameters.nextCameraInfo);
  const ScriptableRendererOutput output =
      PostProcessPass::Add(m_graph, m_camera, m_parameters.stack, m_postProcessMaterials,
                           *m_renderer.m_postProcessResources, m_data.Quality(), parameters);
  // Record returns these to the next camera, so they must be the buffers that post-processing
  // left, not the ones it read.
  m_buffers.color = output.colorBuffer;
  m_buffers.depth = output.depthBuffer;
}

void CommonSceneRenderer::CameraFrame::AddOutput() {
  // Post-processing is given the camera's targets and writes the output itself, so a blit after it
  // would be one too many.
  if (m_config.postProcessEnabled) return AddPostProcess();
  // Either a later camera goes on with the buffers, or, in minimal mode, the passes have already
  // drawn into the camera's targets.
  if (!m_parameters.blitToFinal || m_parameters.isMinimalMode) return;
  // Post-processing cannot have taken this case, since a depth-only camera has it disabled.
  if (m_depthOnly) {
    CopyDepthPass::Add("Final Blit", m_graph, m_buffers.depth, {}, m_parameters.depthCameraTarget, 1);
  } else {
    CameraSteps::AddFinalBlit(m_graph, m_parameters, m_buffers.color);
  }
}

CommonSceneRenderer::CommonSceneRenderer(const SceneRendererData& data, EnvironmentFunc environmentFunc,
                                         CullParametersFunc environmentCullFunc, uint32_t lightPassPerObjectData,
                                         bool notGPUPipeline)
    : m_postProcessMaterials(std::make_unique<PostProcessMaterials>(ResourcesOf(data).shaders)),
      m_postProcessResources(data.postProcessData),
      m_data(&data),
      lightPassPerObjectData(lightPassPerObjectData),
      environmentFunc(std::move(environmentFunc)),
      environmentCullFunc(std::move(environmentCullFunc)),
      noGPUPassBeforeRender(notGPUPipeline) {}

// A second call does nothing. MSAA and the two queries read only the data and still work
// afterwards.
void CommonSceneRenderer::Dispose(bool) { m_postProcessMaterials.reset(); }

ScriptableRendererOutput CommonSceneRenderer::SetupRenderGraph(RenderGraph& graph, Host::RenderContext& context,
                                                               const SetupRenderGraphParameters& parameters) {
  const std::optional<Host::CullingParameters> cullingParameters = parameters.camera.GetCullingParameters();
  // A camera without a valid view records nothing. This comes before the frame is built, so even a
  // disposed renderer returns empty here.
  if (!cullingParameters) return {};
  Host::CullingResults& culling =
      context.Cull(CameraSteps::WithShadowDistance(*cullingParameters, parameters.additionData));
  // The frame is a temporary and is gone when this statement ends, while its passes run later. A
  // step must copy into its pass what the pass needs, not point back into the frame.
  return CameraFrame(*this, graph, parameters, culling).Record();
}

bool CommonSceneRenderer::AttemptReduceSwitchRT(const Host::Camera& camera,
                                                const KeshAdditionalCameraData* additionData) {
  const RenderConfig config = ConfigFor(camera, additionData);
  // Shadow maps and GPU light culling would put other passes ahead of the camera's drawing. A
  // renderer made for clusters has noGPUPassBeforeRender false and therefore answers false for
  // each camera.
  return config.hasAdditionData && !config.postProcessEnabled && !config.anyShadowCastEnabled && noGPUPassBeforeRender;
}

int CommonSceneRenderer::MSAA(const Host::Camera&, const KeshAdditionalCameraData*) { return m_data->opaquePassMSAA; }

bool CommonSceneRenderer::SupportMinimalMode(const Host::Camera& camera, const KeshAdditionalCameraData* additionData,
                                             const GetSupportMinimalModeParameters& parameters) {
  const RenderConfig config = ConfigFor(camera, additionData);
  // Minimal mode draws straight into the camera's targets, which leaves no intermediate image for
  // these steps to read or replace.
  const bool needsBuffers = config.postProcessEnabled || config.anyShadowCastEnabled || config.needOpaqueTexture ||
                            config.needDepthTexture || config.needScreenDistortion;
  // For example, with every step off but opaquePassMSAA at 4 the answer is still false, as it is
  // for a camera without data.
  return config.hasAdditionData && !needsBuffers && m_data->opaquePassMSAA == 1 &&
         CameraSteps::MatchesTarget(parameters);
}

}  // namespace Tessaroc::Rendering
