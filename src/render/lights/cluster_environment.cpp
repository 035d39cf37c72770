/*
 * Publishes the main light and, when there are additional lights or decals, records a compute pass
 * that fills a 3D grid texture, which later shaders read as a global. Add culls the decals,
 * derives the grid's geometry and passes both to CullClusterLightsMobile, which fills the pass
 * data while the graph is recorded. CullLights runs later and takes its input from that data.
 * NeedsCulling is asked at both times, to pick the kernel and then to bind its matrices, so the
 * data must not change in between.
 */
#include "render/lights/cluster_environment.h"

#include <bit>

#include "host/scene/scene_object.h"
#include "render/data/pipeline_asset.h"
#include "render/decals/decal_manager.h"
#include "render/graph/render_graph.h"
#include "render/lights/common_light_environment.h"
#include "render/lights/light_util.h"

namespace Tessaroc::Rendering {

using Host::Vec4;

// Declares a read of each handle that is set. The all-null info that Add returns when there is
// nothing to cull declares none, so callers need no test of their own.
void ClusterEnvironmentInfo::ReadInfo(IRenderGraphPassBuilderReader& builder) const {
  if (clusterGrid.IsValid()) builder.ReadTexture(clusterGrid);
  if (lightBuffer.IsValid()) builder.ReadBuffer(lightBuffer);
  if (clusterIndexList.IsValid()) builder.ReadBuffer(clusterIndexList);
  if (decalAtlas.IsValid()) builder.ReadTexture(decalAtlas);
}

namespace ClusterEnvironment {
namespace {

constexpr int kGroupSide = 8;

VerifiedGraphicsFormat::Optional GridFormat() {
  return VerifiedGraphicsFormat::TryVerify(Host::PixelFormat::R32G32B32A32_UInt, Host::FormatUsage::LoadStore);
}

TextureDesc GridDesc() {
  TextureDesc desc(XRes, YRes);
  desc.name = "Light Grid";
  desc.slices = ZRes;
  desc.dimension = Host::TextureDimension::Tex3D;
  desc.colorFormat = GridFormat().value_or(VerifiedGraphicsFormat::R8G8B8A8_UNorm);
  desc.wrapMode = Host::WrapMode::Clamp;
  desc.enableRandomWrite = true;
  return desc;
}

/// A depth z lies in slice x * ln(z) + y. A grid that ends at the near plane or before has the first slice alone.
Vec4 SliceScaleAndBias(const ClusterInfo& info) {
  // Written as a negated comparison so that a NaN depth also ends here. Without it, an end at the
  // near plane would divide by ln(1) = 0.
  if (!(info.zEnd > info.zNear)) return Vec4(0);
  const float span = std::log(info.zEnd / info.zNear);
  // The slices start at zNear, not zStart. With zNear 0.5 and zEnd 32 the span is ln 64, so depth
  // 0.5 maps to 0, depth 4 to 32 and depth 32 to 64.
  return {ZRes / span, -ZRes * std::log(info.zNear) / span, 0, 0};
}

void CullLights(ClusterCullMobilePassData& data, ComputeGraphContext& context) {
  ComputeCommandBuffer& cmd = context.cmd;
  const ClusterInfo& info = data.clusterInfo;
  DecalManager::Instance().UpdateDecalDatas(cmd, data.decalPassData);
  cmd.SetGlobalVector("Cluster_Z_S", SliceScaleAndBias(info));
  cmd.SetGlobalVector("Cluster_Screen_Params",
                      Vec4(info.screenDeltaX, info.screenDeltaY, info.screenWidth, info.screenHeight));
  cmd.SetGlobalVector("Cluster_Res_Params", Vec4(info.xRes, info.yRes, info.screenDeltaX, info.screenDeltaY));
  cmd.SetGlobalVector("_AdditionalLightsCount", Vec4(data.additionalLightCount, data.directionalLightCount,
                                                     data.spotLightCount, data.pointLightCount));
  cmd.SetGlobalTexture("_clusterGrid", data.clusterGrid);
  // The main light's pass has switched this keyword off, so it has to be set here. With decals
  // alone it stays off, and the arrays below keep their earlier contents.
  cmd.SetShaderKeyword("_ADDITIONAL_LIGHTS", data.additionalLightCount > 0);
  if (data.additionalLightCount > 0) {
    cmd.SetGlobalVectorArray("_AdditionalLightsPosition", data.additionalLightPositions);
    cmd.SetGlobalVectorArray("_AdditionalLightsColor", data.additionalLightColors);
    cmd.SetGlobalVectorArray("_AdditionalLightsAttenuation", data.additionalLightAttenuations);
    cmd.SetGlobalVectorArray("_AdditionalLightsDirection", data.additionalLightDirections);
    cmd.SetGlobalVectorArray("_AdditionalLightsOcclusionProbes", data.additionalLightOcclusionProbeChannels);
    cmd.SetGlobalFloatArray("_AdditionalLightsLayerMask", data.additionalLightLayerMask);
  }
  cmd.EnableShaderKeyword("BIT32_LIGHT");

  cmd.SetComputeTextureParam("_clusterGrid", data.clusterGrid);
  if (data.NeedsCulling()) {
    cmd.SetComputeMatrixParam("_invP", info.invP);
    cmd.SetComputeMatrixParam("_V", info.V);
    cmd.SetComputeVectorParam("Cluster_Z_Info", {info.zNear, info.zFar, info.zStart, info.zEnd});
  }
  // One group covers 8 by 8 cells of a slice, which makes 4 * 2 * 64 groups. Both resolutions
  // divide by 8 without remainder, so no cells are lost.
  cmd.SetDispatchThread(XRes / kGroupSide, YRes / kGroupSide, ZRes);
}

int Divide(int size, int parts) {
  if (parts < 1) throw ArgumentOutOfRangeError("a resolution is at least 1");
  return size / parts;
}

}  // namespace

// The grid format is required everywhere. OpenGL ES 3 must also offer compute at shader level 50
// with 64 threads in a group; other APIs pass on the format alone.
bool Valid() {
  const Host::DeviceCaps& caps = Host::Graphics::Caps();
  if (!GridFormat()) return false;
  return caps.api != Host::GraphicsApi::OpenGLES3 ||
         (caps.shaderLevel == 50 && caps.compute && caps.maxComputeGroupSize >= kGroupSide * kGroupSide);
}

ClusterEnvironmentInfo Add(RenderGraph& graph, const Host::Camera& camera, Host::CullingResults&,
                           const EnvironmentPassParameters& parameters, const ClusterCullParameters& cullParameters,
                           const EnvironmentPassDecalParameters& decalParameters) {
  DecalPassData decals;
  const std::optional<int> count = DecalManager::Instance().TryCullDecals(
      decalParameters.enableDecal, camera, decalParameters.decalImportance, decalParameters.decalDrawDistance,
      decals.decalBoundingSpheres, decals.decalWorldToDecals, decals.decalUVTillingOffsets, decals.decalParams,
      decals.decalBoundingSizes);
  decals.decalCount = count.value_or(0);
  // Taken from the count, not from the request, so that enabled decals of which none was picked do
  // not force the ClusterCull kernel.
  decals.enableDecal = decals.decalCount > 0;
  // Comes before the early return, so that each call publishes the main light and resets the
  // additional light and decal keywords.
  CommonLightEnvironment::SetupMainLightProperties(graph, parameters.mainLight, parameters.mixedLightingMode,
                                                   "GPU_PIPELINE");
  if (parameters.additionalLights.empty() && !decals.enableDecal) return {};

  const auto [zStart, zEnd] = std::minmax(cullParameters.zStart, cullParameters.zEnd);
  const ClusterInfo info = CalcClusterInfo(camera, zStart, zEnd, parameters.screenWidth, parameters.screenHeight);
  const TextureHandle grid = graph.CreateTexture(GridDesc());
  return CullClusterLightsMobile(graph, camera, parameters.additionalLights, info, grid, std::move(decals));
}

// Gives all six arrays one length, so that SetupAdditionalLights can write by index. It also sets
// the counts, and so has to run before LightCount or NeedsCulling.
ClusterCullMobilePassData::ClusterCullMobilePassData()
    : additionalLightLayerMask(LightUtil::MaxVisibleAdditionalLights()) {
  for (auto* array : {&additionalLightPositions, &additionalLightColors, &additionalLightAttenuations,
                      &additionalLightDirections, &additionalLightOcclusionProbeChannels}) {
    array->assign(additionalLightLayerMask.size(), Vec4(0));
  }
}

ClusterEnvironmentInfo CullClusterLightsMobile(RenderGraph& graph, const Host::Camera& camera,
                                               std::span<const VisibleLightInfo> additionalLights,
                                               const ClusterInfo& clusterInfo, TextureHandle clusterGrid,
                                               DecalPassData decals) {
  const Host::Ref<Host::Shader> shader = KeshRenderPipelineAsset::Shared().Resources().shaders.clusterCullCS;
  if (!shader) throw NullReferenceError("the pipeline resources have no clusterCullCS");
  // Must run while `decals` still holds its data, ahead of the move into the pass data.
  const TextureHandle atlas = DecalManager::Instance().UpdateDecalMaterials(
      graph, decals.decalCount, decals.decalParams, decals.decalMatCount, decals.decalMatBaseColors,
      decals.decalMatAlbedoIndexes, decals.decalMatNormalIndexes, decals.decalMatMoseIndexes,
      decals.decalMatAffectFlags);

  auto builder = graph.AddComputePass<ClusterCullMobilePassData>("Cull Cluster Light");
  ClusterCullMobilePassData& data = builder.Data();
  data.clusterInfo = clusterInfo;
  data.clusterGrid = builder.WriteTexture(clusterGrid);
  SetupAdditionalLights(additionalLights, data, data.directionalLightCount, data.spotLightCount, data.pointLightCount);
  data.additionalLightCount = data.LightCount();
  data.camera = &camera;
  // NeedsCulling reads enableDecal from here, so the move has to precede the choice of kernel.
  data.decalPassData = std::move(decals);
  builder.SetComputeShader(shader);
  // Directional lights alone need no culling: two of them without decals select ClusterClear, yet
  // are still counted and published.
  builder.SetKernel(shader->FindPass(data.NeedsCulling() ? "ClusterCull" : "ClusterClear"));
  builder.SetRenderFunc(&CullLights);
  return {.clusterGrid = clusterGrid, .decalAtlas = atlas};
}

// Takes lights from the front: with a limit of 32, forty lights give 32 packed entries. The counts
// cover those 32 as well, so their sum cannot exceed the arrays.
void SetupAdditionalLights(std::span<const VisibleLightInfo> additionalLights, ClusterCullMobilePassData& passData,
                           int& directionalLightCount, int& spotLightCount, int& pointLightCount) {
  const std::span<const VisibleLightInfo> packed = CommonLightEnvironment::WithinLimit(additionalLights);
  for (size_t i = 0; i < std::min(packed.size(), passData.additionalLightLayerMask.size()); ++i) {
    LightUtil::InitializeLightConstants_Common(
        &packed[i], passData.additionalLightColors[i], passData.additionalLightPositions[i],
        passData.additionalLightDirections[i], passData.additionalLightAttenuations[i],
        passData.additionalLightOcclusionProbeChannels[i], passData.additionalLightLayerMask[i]);
  }
  directionalLightCount = CommonLightEnvironment::CountOf(Host::LightType::Directional, packed);
  spotLightCount = CommonLightEnvironment::CountOf(Host::LightType::Spot, packed);
  pointLightCount = CommonLightEnvironment::CountOf(Host::LightType::Point, packed);
}

// Expects zStart and zEnd in order and clips them to the camera: 0 to 100 with planes at 0.3 and
// 50 becomes 0.3 to 50. Cell sizes stay fractional, as 1080 / 16 is 67.5 pixels.
ClusterInfo CalcClusterInfo(const Host::Camera& camera, float zStart, float zEnd, int screenWidth, int screenHeight) {
  // The slices are logarithmic, so they cannot start where an orthographic camera's near plane may lie.
  const float zNear = camera.nearClip > 0 ? camera.nearClip : 0.001f;
  return {.invP = glm::inverse(Host::Graphics::Caps().DeviceProjection(camera.Projection(), true)),
          .V = camera.WorldToCamera(),
          .cameraForward = camera.Owner().Forward(),
          .zNear = zNear,
          .zFar = camera.farClip,
          .zStart = std::max(zStart, zNear),
          .zEnd = std::min(zEnd, camera.farClip),
          .screenDeltaX = static_cast<float>(screenWidth) / XRes,
          .screenDeltaY = static_cast<float>(screenHeight) / YRes,
          .screenWidth = screenWidth,
          .screenHeight = screenHeight,
          .xRes = XRes,
          .yRes = YRes};
}

// Returns the power itself, not its exponent: 60 gives 64. Raising the input to 1 first keeps a
// negative number from becoming a huge unsigned one.
int Log2ShiftUp(int number) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(number, 1)))); }

int Log2ShiftDown(int number) { return static_cast<int>(std::bit_floor(static_cast<unsigned>(std::max(number, 1)))); }

int CalcScreenDelta(int size, int res) {
  const int delta = Log2ShiftUp(Divide(size, res));
  // Keeps the rounded-up cell only if 33 of them still fall short of the size. For 1920 over 32,
  // 60 rounds up to 64, and 64 * 33 = 2112 is too much, so 32 results; for 532 over 32, 16 * 33 =
  // 528 falls short and 16 stays. The product is 64-bit because it could overflow an int.
  return int64_t{delta} * 33 < size ? delta : delta / 2;
}

// The cell size is at least 1, so the division is defined. For 1920 and a base of 32, 60 rounds
// down to 32, which gives 60 cells.
glm::ivec2 CalcScreenRes(int size, int resBase) {
  const int delta = Log2ShiftDown(Divide(size, resBase));
  return {size / delta, delta};
}

}  // namespace ClusterEnvironment
}  // namespace Tessaroc::Rendering
