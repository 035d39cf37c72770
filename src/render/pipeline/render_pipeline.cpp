/*
 * Drives a frame: it sets the frame-wide state, sorts the cameras and has a renderer record each
 * one into the render graph. A game camera is drawn with the overlay cameras stacked on it in one
 * graph execution, with colour and depth handed from one to the next. Other cameras, and cameras
 * that were requested from outside, are recorded alone. Both ways end in RecordCamera. Facts about
 * a whole stack are collected before its first camera is recorded, since a camera's work depends
 * on those after it.
 */
#include "render/pipeline/render_pipeline.h"

#include <unordered_map>

#include "host/gfx/volume.h"
#include "host/system/frame_time.h"
#include "host/system/screen.h"
#include "render/data/float_to_int.h"
#include "render/decals/decal_manager.h"
#include "render/pipeline/blitter.h"

namespace Tessaroc::Rendering {

namespace Graphics = Host::Graphics;
using Host::Camera;
using Host::RenderContext;

namespace {

/// Light layer 0, decal layer 0 and tag 0.
constexpr uint32_t kDefaultRenderingLayerMask = 0x10101;

// Null for a camera without the component. The helpers below accept that and fall back to
// defaults.
KeshAdditionalCameraData* DataOf(const Camera& camera) {
  return camera.Owner().GetComponent<KeshAdditionalCameraData>().Get();
}

// A camera without data passes for any type, so it can be drawn as a base and also within a stack.
bool HasType(const KeshAdditionalCameraData* data, CameraRenderType type) { return !data || data->renderType == type; }

KeshScriptableRenderer* RendererOf(const KeshAdditionalCameraData* data, KeshScriptableRenderer* defaultRenderer) {
  return data ? data->GetCurrentScriptableRenderer(defaultRenderer) : defaultRenderer;
}

bool IsGameCamera(const Camera& camera) {
  return camera.kind == Host::CameraKind::Game || camera.kind == Host::CameraKind::VR;
}

// Drawing straight to the target needs a backbuffer that takes colours without an extra sRGB blit,
// or a target texture that brings its own depth.
bool IsCameraSupportMinimalMode(RenderGraph::CameraTargets targets) {
  return targets.color.IsBackbuffer() ? !Graphics::Caps().needsSrgbBlit : targets.depth.IsValid();
}

/// By the whole part of the depth. An insertion sort keeps the order of equals without allocating.
void SortCameras(Host::CameraList& cameras) {
  // Depths 0.2 and 0.9 both count as 0 and keep their given order. A null entry also counts as 0,
  // so the sort needs no special case for it.
  const auto depthOf = [](const Host::Ref<Camera>& camera) { return camera ? ToInt(camera->depth) : 0; };
  for (auto next = cameras.begin(); next != cameras.end(); ++next) {
    // Everything before `next` is already sorted. upper_bound finds the place behind all equals,
    // and the rotation moves `next` there. Depths 2, 0, 1 become 0, 2, 1 and then 0, 1, 2.
    std::rotate(std::ranges::upper_bound(cameras.begin(), next, depthOf(*next), {}, depthOf), next, next + 1);
  }
}

void SetupPerFrameShaderConstants(Host::PropertyBlock& globals) {
  const Host::EnvironmentSettings& environment = Host::Environment::Current();
  const Host::Color glossy = Host::Color(environment.MeanAmbient(), 1) * environment.reflectionIntensity;
  globals.SetVector("_GlossyEnvironmentColor", Graphics::LinearToActiveSpace(glossy));
  // Without a reflection a black cube is bound, so shaders can sample this texture either way.
  globals.SetTexture("_GlossyEnvironmentCubeMap", environment.reflection
                                                      ? *environment.reflection
                                                      : Host::GetBuiltInTexture(Host::BuiltInTexture::BlackCube));
  globals.SetVector("_GlossyEnvironmentCubeMap_HDR", environment.reflectionDecode);
  globals.SetVector("morva_AmbientSky", Graphics::SrgbToActiveSpace(environment.ambientSky));
  globals.SetVector("morva_AmbientEquator", Graphics::SrgbToActiveSpace(environment.ambientEquator));
  globals.SetVector("morva_AmbientGround", Graphics::SrgbToActiveSpace(environment.ambientGround));
  globals.SetVector("_SubtractiveShadowColor", Graphics::SrgbToActiveSpace(environment.subtractiveShadowColor));
  globals.SetVector("_RendererColor", Host::Color(1));
  globals.SetTexture("kesh_pbr3_lut", KeshRenderPipelineAsset::Shared().Resources().textures.pbr3lut);
}

// Updates the one current stack that RecordCamera hands to the renderer, so it has to run again
// before each camera. Without data the camera's own position is used, with mask 1, the lowest
// layer bit.
void UpdateVolumeFramework(const Camera& camera, const KeshAdditionalCameraData* data) {
  const Host::SceneObject& trigger = data && data->volumeTrigger ? *data->volumeTrigger : camera.Owner();
  Host::VolumeStack::Current().Update(trigger.Position(), data ? data->volumeLayerMask : 1);
}

// Widened before multiplying: 65536 by 65536 would overflow 32 bits.
int64_t AreaOf(glm::ivec2 size) { return int64_t{size.x} * size.y; }

/// Kept for the life of the process, so that a camera keeps its first name.
struct CameraNames {
  std::unordered_map<int64_t, std::string> byId;
};

/// The final cameras are the last one that needs buffers of its own, and all after it.
size_t FirstFinalCamera(std::span<const CameraInformation> infos) {
  // Needs at least one entry, as the index would wrap below zero; a stack has its base camera.
  // Invalid and minimal cameras at the end are passed over. For full, full, minimal, invalid the
  // walk stops at index 1, so the cameras from there on are final. Index 0 is returned whatever
  // its entry holds.
  size_t index = infos.size() - 1;
  while (index > 0 && (!infos[index].valid || infos[index].supportMinimalMode)) --index;
  return index;
}

}  // namespace

std::unique_ptr<Host::RenderPipeline> KeshRenderPipelineAsset::CreatePipeline() {
  CreateRenderers();
  return std::make_unique<KeshRenderPipeline>(*this);
}

glm::ivec2 KeshRenderPipelineAsset::GetRenderSize(int qualityTypeIndex, float deviceRating, int width,
                                                  int height) const {
  // An index without a setting leaves the size as it is.
  if (qualityTypeIndex < 0 || qualityTypeIndex >= std::ssize(cameraQualityTypeSettings)) return {width, height};
  const CameraQualityTypeSetting& s = cameraQualityTypeSettings[qualityTypeIndex];
  // The rating formula divides by the baseline rating and by the pixel count, so all its inputs
  // must be positive. A device rating of 0, which stands for an unknown device, falls through to
  // the fixed scale below.
  if (s.useDeviceBasedResolutionScale && s.baselineRating > 0 && deviceRating > 0 &&
      std::min({s.baselineResolution.x, s.baselineResolution.y, width, height}) >= 1) {
    return KeshRenderPipeline::GetRenderSize(s.baselineRating, AreaOf(s.baselineResolution),
                                             std::max(s.minRating, deviceRating), width, height,
                                             AreaOf(s.maxResolution));
  }
  // The fixed scale does not round to steps of 16: 1920 by 1080 at 0.5 gives 960 by 540.
  const Host::Vec2 scaled = Host::Vec2(width, height) * s.resolutionScale;
  return {ToInt(scaled.x), ToInt(scaled.y)};
}

glm::ivec2 KeshRenderPipeline::GetRenderSize(const KeshRenderPipelineAsset& asset, const Camera& /*camera*/,
                                             const KeshAdditionalCameraData* additionData, float curDeviceRating,
                                             Host::Rect basePixelRect) {
  const glm::ivec2 size(ToInt(basePixelRect.width), ToInt(basePixelRect.height));
  return additionData ? asset.GetRenderSize(additionData->qualityType, curDeviceRating, size.x, size.y) : size;
}

// Picks a size whose pixel count follows the device rating. Take rating 50 against a baseline of
// 100 at 1920 by 1080, with that same size as input and maximum. The target is half the pixels,
// 1036800, and the scale 0.707. The height becomes 48 steps of 16, or 768, and the width 84 steps,
// or 1344.
glm::ivec2 KeshRenderPipeline::GetRenderSize(float baselineRating, int64_t baselineResolution, float deviceRating,
                                             int width, int height, int64_t maxResolution) {
  constexpr int kStep = 16;
  const float pixels = static_cast<float>(int64_t{width} * height);
  // A faster device with no more pixels than the baseline keeps its exact size, without the
  // rounding to steps.
  if (deviceRating > baselineRating && pixels <= static_cast<float>(baselineResolution)) return {width, height};

  // The smallest of three limits: what the rating allows, the pixels there are, and the maximum.
  // The aim is thus never above the native pixel count.
  const float target = std::min({deviceRating / baselineRating * static_cast<float>(baselineResolution), pixels,
                                 static_cast<float>(maxResolution)});
  // The floor keeps at least a tenth of each side. fmax also returns 0.1 when zero pixels make the
  // quotient NaN, which std::max would not do in this argument order.
  const float scale = std::fmax(std::sqrt(target / pixels), 0.1f);
  // The height is rounded to the nearest step and is at least one step.
  const int newHeight = kStep * std::max(ToInt(0.5f + scale * static_cast<float>(height) / kStep), 1);
  // scale * scale * pixels is the wanted pixel count. Dividing it by the rounded height makes up
  // for that rounding, and cutting the width down to a whole step keeps the area from exceeding
  // the count, save where the one-step minimum applies.
  return {kStep * std::max(ToInt(scale * (scale * pixels) / static_cast<float>(newHeight) / kStep), 1), newHeight};
}

// The renderer proposes a sample count and the device settles it.
int KeshRenderPipeline::GetMSAA(const Camera& /*camera*/, const KeshAdditionalCameraData* /*additionData*/,
                                int msaaSamples) {
  return Graphics::Caps().SupportedSamples(msaaSamples);
}

KeshRenderPipeline::KeshRenderPipeline(KeshRenderPipelineAsset& asset)
    : m_asset(&asset), m_globalSettings(KeshRenderPipelineGlobalSettings::instance()) {
  Host::RenderSettings& settings = Graphics::Settings();
  settings.pipelineTag = "KeshRenderPipeline";
  RTHandles::SetReferenceSize(Host::Screen::Size().x, Host::Screen::Size().y);
  Blitter::Initialize(asset.Resources().shaders.blitPS);
  settings.defaultRenderingLayerMask = kDefaultRenderingLayerMask;
  settings.maximumShaderLod = asset.ShaderLod;
  DecalManager::Instance().ReInit(static_cast<int>(asset.DecalAtlasResolution));

  const auto levels = m_globalSettings ? m_globalSettings->deviceLevelProfile : nullptr;
  // A device missing from the profile gets rating 0, which switches off the scaling by rating in
  // the asset's GetRenderSize.
  if (levels && levels->ratingProfile) {
    m_deviceRating = levels->ratingProfile->MatchDeviceName(Graphics::Caps().name).value_or(0);
  }
}

// Gives back what the constructor set up in shared places: the blitter's material, the decal
// manager and the pipeline tag.
KeshRenderPipeline::~KeshRenderPipeline() {
  m_renderGraph.Cleanup();
  Blitter::Cleanup();
  DecalManager::Instance().Cleanup();
  Graphics::Settings().pipelineTag.clear();
}

void KeshRenderPipeline::Render(RenderContext& context, Host::CameraList& cameras) {
  Host::RenderSettings& settings = Graphics::Settings();
  // Read again for each frame, so a change in the asset takes effect without a new pipeline.
  settings.constantBatching = currentAsset()->UseConstantBatching;
  settings.linearLightIntensity = settings.colorSpace == Host::ColorSpace::Linear;
  settings.antiAliasing = 0;
  DecalManager::Instance().StartUpdateDecalJob();
  DecalManager::Instance().UpdateDecalMaterials();

  // Listeners get the list before it is sorted here; at the end of the frame they get it in
  // drawing order.
  Graphics::Events().beginFrame(context, cameras);
  SetupPerFrameShaderConstants(context.Globals());
  SortCameras(cameras);
  for (const Host::Ref<Camera>& camera : cameras) {
    // Null entries stay in the list through the sort and are skipped here.
    if (camera) IsGameCamera(*camera) ? RenderStack(context, *camera) : RenderSceneCamera(context, *camera);
  }
  m_renderGraph.EndFrame();
  Graphics::Events().endFrame(context, cameras);
}

template <class Record>
void KeshRenderPipeline::ExecuteGraph(RenderContext& context, const Camera& camera, std::string_view name,
                                      bool allowNativePasses, Record record) {
  const KeshRenderPipelineAsset& asset = *currentAsset();
  const PipelineCommonMaterials& materials = KeshRenderPipelineAsset::Shared().CommonMaterials();
  const Host::DeviceCaps& caps = Graphics::Caps();
  // Native passes need the graphics API, the asset and the caller to agree.
  const bool hasNativePasses = caps.api == Host::GraphicsApi::Vulkan || caps.api == Host::GraphicsApi::Metal;

  const Host::PooledCommandBuffer cmd;
  RenderGraphExecution execution = m_renderGraph.RecordAndExecute({
      .executionName = name,
      .executeInstanceId = camera.Id(),
      .currentFrameIndex = static_cast<int>(Host::FrameTime::Count()),
      .rendererListCulling = asset.CullRenderPassByRendererList,
      .scriptableRenderContext = &context,
      .commandBuffer = &*cmd,
      .rgClear = materials.rgClear.get(),
      .rgDepthResolve = materials.rgResolveDepth.get(),
      .combineRenderPass = asset.CombineRenderPass,
      .nativeRenderPass = allowNativePasses && asset.UseNativeRenderPass && hasNativePasses,
      .hardwareResolveDepth = caps.resolvesDepth,
  });
  // Runs between opening the execution and its Dispose, which is the time when passes may be added
  // to the graph.
  record();
  // Called by hand because the destructor would run at the end of the function, after the command
  // buffer had gone to the context.
  execution.Dispose();
  context.Execute(*cmd);
  context.Submit();
}

void KeshRenderPipeline::RenderStack(RenderContext& context, Camera& camera) {
  RTHandles::SetReferenceSize(camera.PixelWidth(), camera.PixelHeight());
  KeshAdditionalCameraData* data = DataOf(camera);
  // An overlay camera in the host's list is not drawn by itself; it gets its turn through the
  // stack of a base camera.
  if (!HasType(data, CameraRenderType::Base)) return;
  ExecuteGraph(context, camera, data ? std::string_view(data->CachedName()) : "NoAdditionalData", true,
               [&] { RecordStack(context, camera, data); });
}

void KeshRenderPipeline::RecordStack(RenderContext& context, Camera& baseCamera, KeshAdditionalCameraData* baseData) {
  // Slot 0 is the base camera, and m_stackInfos uses the same indices. The vector is a member, so
  // its memory is reused from stack to stack.
  m_stack.assign(1, &baseCamera);
  if (baseData) std::ranges::copy(*baseData->cameraStack(), std::back_inserter(m_stack));
  const Host::Rect& viewport = baseCamera.viewport;
  // The targets and the pixel rectangle come from the base camera and hold for the whole stack.
  // The viewport counts as default if it starts at the origin and covers the target: 0, 0, 1, 1
  // does, while a width of 0.5 does not.
  const Destination destination{
      baseCamera, m_renderGraph.ImportBackbuffer(baseCamera), baseCamera.PixelRect(),
      viewport.x == 0 && viewport.y == 0 && std::abs(viewport.width) >= 1 && std::abs(viewport.height) >= 1};
  const bool hasDefault = currentAsset()->GetDefaultRenderer() != nullptr;
  // Looked up for each use, because a listener may invalidate a renderer, which the next lookup destroys.
  const auto defaultRenderer = [&] { return hasDefault ? currentAsset()->GetDefaultRenderer() : nullptr; };
  // Must cover the whole stack before the loop, as the final cameras and each `next` depend on
  // entries further on.
  CollectCameraInformations(destination, defaultRenderer());
  const size_t firstFinal = FirstFinalCamera(m_stackInfos);

  // Carries colour and depth from camera to camera. It starts out empty for the base.
  ScriptableRendererOutput output;
  for (size_t i = 0; i < m_stack.size(); ++i) {
    // An overlay without valid information is left out. The base goes on even then, so its
    // listeners and the render requests still run.
    if (!m_stack[i] || (i > 0 && !m_stackInfos[i].valid)) continue;
    Camera& camera = *m_stack[i];
    Graphics::Events().beginCamera(context, camera);
    // Requests are recorded ahead of the base camera's own passes. They start a camera in the
    // graph and update the volumes themselves, so both of those steps have to follow for the base.
    if (i == 0) HandleRenderRequests(context, camera);
    const auto next = NextCameraInformation::Get(m_stackInfos, destination.pixelRect, static_cast<int>(i) + 1);
    const Turn turn{camera, DataOf(camera), m_stackInfos[i], next, i >= firstFinal};
    m_renderGraph.BeginRecordNewCamera(camera.Id());
    RenderGraphProfilingScope scope(m_renderGraph, TryGetOrAddCameraCachedName(camera));
    UpdateVolumeFramework(camera, turn.data);
    output = RecordCamera(context, destination, turn, RendererOf(turn.data, defaultRenderer()), output);
    // Closed before the listeners run, so that what they do is not counted under this camera.
    scope.Dispose();
    Graphics::Events().endCamera(context, camera);
  }
}

void KeshRenderPipeline::RenderSceneCamera(RenderContext& context, Camera& camera) {
  Graphics::Events().beginCamera(context, camera);
  RTHandles::SetReferenceSize(camera.PixelWidth(), camera.PixelHeight());
  const Host::Ref<Camera> mainCamera = Camera::Main();
  KeshAdditionalCameraData* data = mainCamera ? DataOf(*mainCamera) : nullptr;
  // The main camera's settings are borrowed for this view, but not those of an overlay camera.
  if (!HasType(data, CameraRenderType::Base)) data = nullptr;
  // Native passes are turned off for these cameras, whatever the asset says.
  ExecuteGraph(context, camera, "Editor-Scene View", false, [&] {
    if (camera.kind == Host::CameraKind::SceneView) HandleRenderRequests(context, camera);
    RecordAlone(context, camera, data, camera, false);
  });
  Graphics::Events().endCamera(context, camera);
}

void KeshRenderPipeline::HandleRenderRequests(RenderContext& context, Camera& baseCamera) {
  m_requests = RenderRequestManager::instance().RenderRequests();
  for (const RenderRequest& request : m_requests) {
    // A request without a filter is drawn for any base camera that gets here; a filter can limit
    // it to some of them.
    if (!request.camera || (request.filter && !request.filter(*request.camera, baseCamera))) continue;
    KeshAdditionalCameraData* data = DataOf(*request.camera);
    if (!HasType(data, CameraRenderType::Base)) continue;
    RecordAlone(context, *request.camera, data, baseCamera, true);
  }
  // Emptied so that nothing of these requests is held until the next call.
  m_requests.clear();
}

/// As a final camera of its own, into the base camera's target. A request camera is drawn by its own renderer, a
/// camera outside the game by the default one. Both are asked their questions once their volumes are sampled.
void KeshRenderPipeline::RecordAlone(RenderContext& context, Camera& camera, KeshAdditionalCameraData* data,
                                     Camera& baseCamera, bool isRequest) {
  // The graph gets the id of the camera that owns the target, while the profiling name is that of
  // the camera being drawn.
  m_renderGraph.BeginRecordNewCamera(baseCamera.Id());
  const RenderGraphProfilingScope scope(m_renderGraph, TryGetOrAddCameraCachedName(camera));
  UpdateVolumeFramework(camera, data);
  // The target is the base camera's, but the rectangle is the drawn camera's own.
  const Destination destination{baseCamera, m_renderGraph.ImportBackbuffer(baseCamera), camera.PixelRect(), true};
  KeshScriptableRenderer* const defaultRenderer = currentAsset()->GetDefaultRenderer();
  KeshScriptableRenderer* const renderer = isRequest ? RendererOf(data, defaultRenderer) : defaultRenderer;
  if (!renderer) return;
  // The empty list says that no camera follows, and the empty output passed below says that none
  // came before.
  const Turn turn{camera, data, CollectCameraInformation(destination, camera, data, renderer),
                  NextCameraInformation::Get({}, destination.pixelRect, 0), true};
  RecordCamera(context, destination, turn, renderer, {});
}

ScriptableRendererOutput KeshRenderPipeline::RecordCamera(RenderContext& context, const Destination& destination,
                                                          const Turn& turn, KeshScriptableRenderer* renderer,
                                                          ScriptableRendererOutput previous) {
  // Without a renderer the earlier buffers are passed on, so the next camera in the stack
  // continues from them.
  if (!renderer) return previous;
  return renderer->SetupRenderGraph(
      m_renderGraph, context,
      SetupRenderGraphParameters(turn.camera, turn.data, Host::VolumeStack::Current(), previous.colorBuffer,
                                 previous.depthBuffer, destination.targets.color, destination.targets.depth, turn.info,
                                 turn.isFinal, destination.pixelRect, destination.isDefaultViewport, turn.next,
                                 destination.baseCamera, m_deviceRating));
}

void KeshRenderPipeline::CollectCameraInformations(const Destination& destination,
                                                   KeshScriptableRenderer* defaultRenderer) {
  // Starts every slot as invalid, so a camera skipped below keeps its place and the indices still
  // match m_stack.
  m_stackInfos.assign(m_stack.size(), CameraInformation::Invalid());
  for (size_t i = 0; i < m_stack.size(); ++i) {
    const Camera* camera = m_stack[i].Get();
    // Only overlays are checked for being active: the base was handed over by the host to be
    // drawn.
    if (!camera || (i > 0 && !camera->IsActiveAndEnabled())) continue;
    const KeshAdditionalCameraData* data = DataOf(*camera);
    if (!HasType(data, i == 0 ? CameraRenderType::Base : CameraRenderType::Overlay)) continue;
    m_stackInfos[i] = CollectCameraInformation(destination, *camera, data, RendererOf(data, defaultRenderer));
  }
}

CameraInformation KeshRenderPipeline::CollectCameraInformation(const Destination& destination, const Camera& camera,
                                                               const KeshAdditionalCameraData* data,
                                                               KeshScriptableRenderer* renderer) const {
  if (!renderer) return CameraInformation::Invalid();
  const int msaa = GetMSAA(camera, data, renderer->MSAA(camera, data));
  // Measured from the destination, so overlays start from the base camera's rectangle. Their own
  // data can still scale it differently.
  const glm::ivec2 size = GetRenderSize(*currentAsset(), camera, data, m_deviceRating, destination.pixelRect);
  const bool attempt = renderer->AttemptReduceSwitchRT(camera, data) && m_asset->CombineRenderPass;
  // The target is tested first; if it rules minimal mode out, the renderer is not asked.
  const bool minimal =
      IsCameraSupportMinimalMode(destination.targets) &&
      renderer->SupportMinimalMode(camera, data, {size, destination.pixelRect, destination.isDefaultViewport});
  return {true, size.x, size.y, msaa, attempt, minimal};
}

const std::string& KeshRenderPipeline::TryGetOrAddCameraCachedName(const Camera& camera) {
  // Adds an empty name if the id is new and otherwise finds the old one, with a single lookup. The
  // string is built on first use, and the returned reference stays valid as the map grows, because
  // its elements do not move.
  const auto [entry, isNew] = Global<CameraNames>().byId.try_emplace(camera.Id());
  if (isNew) entry->second = "Camera: " + camera.Owner().Name();
  return entry->second;
}

}  // namespace Tessaroc::Rendering
