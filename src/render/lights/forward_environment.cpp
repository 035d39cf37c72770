/*
 * Culls a camera's lights and decals on worker threads while the rest of the frame is recorded,
 * then hands the results to the shaders. Add culls the decals, sets up the main light and, if
 * there is anything to sort, lets CullForwardPlusLights record a pass and fill its data with
 * packed lights, decals and the running jobs. SetupLightsProperties is that pass's function and
 * runs later; it waits for the jobs before it uploads their tables. The pass data links the two
 * halves, so what the second publishes under a condition must have been created by the first under
 * the same one.
 */
#include "render/lights/forward_environment.h"

#include "render/graph/render_graph.h"
#include "render/lights/detail/forward_plus_jobs.h"

namespace Tessaroc::Rendering {

using Host::Vec4;

// A handle stays null where no buffer was made, and null ones are skipped here, so a caller can
// use the result of Add without checking it.
void ForwardEnvironmentInfo::ReadInfo(IRenderGraphPassBuilderReader& builder) const {
  for (const BufferHandle buffer : {additionalLightData, lightIndicesBuffer, zBinBuffer, tileMasksBuffer}) {
    if (buffer.IsValid()) builder.ReadBuffer(buffer);
  }
}

// Emptying the table record waits for jobs that still run, which covers a pass whose function
// never ran. The counts may stay as they are, since SetupAdditionalLights rewrites them at the
// next use.
void ForwardCPULightPassData::Release() {
  forwardPlusData = {};
  decalPassData = {};
  cullingResults = nullptr;
  camera = nullptr;
}

namespace ForwardEnvironment {
namespace {

using Builder = BufferSetupRenderGraphBuilder<ForwardCPULightPassData>;

BufferHandle CreateStructuredBuffer(RenderGraph& graph, int count, int stride, std::string_view name) {
  return graph.CreateBuffer({count, stride, Host::BufferKind::Structured, name});
}

/// A mobile device gets arrays, any other gets buffers.
void PublishLights(ForwardCPULightPassData& data, BufferSetupCommandBuffer& cmd) {
  // The keyword and the counts are set with no lights too; otherwise shaders would go on with the
  // values of an earlier camera.
  cmd.SetShaderKeyword("_ADDITIONAL_LIGHTS", data.additionalLightCount > 0);
  cmd.SetGlobalVector("_AdditionalLightsCount",
                      Vec4(data.additionalLightCount, data.additionalDirectionalLightCount, 0, 0));
  if (data.additionalLightCount == 0) return;
  // The mobile path must leave here: CullForwardPlusLights creates neither a light buffer nor an
  // index buffer for it, so the uploads below would have no target.
  if (GraphicUtil::IsMobile()) return data.lightArrays.Publish(cmd);
  // A buffer has at least one element, also when no renderer is lit.
  static constexpr int kNoIndex[] = {0};
  // An empty list is replaced by the single 0 of kNoIndex, which fits the one element that
  // CullForwardPlusLights reserves with max(indexCount, 1).
  const std::span<const int> indices = data.cullingResults->LightAndProbeIndices();
  cmd.SetBufferData(data.lightIndicesBuffer, indices.empty() ? std::span(kNoIndex) : indices);
  cmd.SetBufferData(data.additionalLightBuffer, data.additionalLightDatas);
  // Clearing keeps the capacity, so the next assign allocates only when there are more lights than
  // before.
  data.additionalLightDatas.clear();
  cmd.SetGlobalBuffer("_AdditionalLightsBuffer", data.additionalLightBuffer);
  cmd.SetGlobalBuffer("_AdditionalLightsIndices", data.lightIndicesBuffer);
}

void PublishTables(ForwardCPULightPassData& data, BufferSetupCommandBuffer& cmd) {
  ForwardPlusPassData& tables = data.forwardPlusData;
  // Must come before any use of zBins or tileMasks: until then the jobs may still be writing them.
  tables.cullingHandle.Complete();
  const auto upload = [&](BufferHandle buffer, Host::PropertyId id, PooledArray<uint32_t>& words) {
    cmd.SetBufferData(buffer, std::span<const uint32_t>(words.begin(), words.end()));
    // The size is in bytes, 3072 * 4 = 12288 for the bins, and has to be taken before the next
    // line gives the array back to the pool.
    cmd.SetGlobalConstantBuffer(buffer, id, 0, static_cast<int>(words.size() * sizeof(uint32_t)));
    words = {};
  };
  upload(tables.zBinsBuffer, "KESH_ZBinBuffer", tables.zBins);
  upload(tables.tileMasksBuffer, "KESH_TileMaskBuffer", tables.tileMasks);

  // The tables cover spot and point lights only, so the directional ones are taken off: 10 lights
  // with 2 directional ones give 8.
  const int lightCount = data.additionalLightCount - data.additionalDirectionalLightCount;
  const glm::ivec2 tiles = tables.tileResolution;
  // Tiles per screen side with the fraction kept: 1920 x 1080 pixels in tiles 32 pixels wide give
  // 60 x 33.75. The tile counts sent below are whole numbers.
  const Host::Vec2 tileScale = Host::Vec2(tables.screenResolution) / static_cast<float>(tables.actualTileWidth);
  cmd.SetGlobalVector("_FPParams0", Vec4(tables.zBinScale, tables.zBinOffset, lightCount, lightCount));
  cmd.SetGlobalVector("_FPParams1", Vec4(tileScale, tiles.x, tables.wordsPerTile));
  cmd.SetGlobalVector("_FPParams2",
                      Vec4(tables.binCount, tiles.x * tiles.y, tables.lightWordsPerTile, tables.decalWordsPerTile));
}

}  // namespace

// The map leads from a light's index in the culling results to its place in `additionalLights`.
// Every entry starts at -1, so a light that is not in the list, such as the main one, stays out.
// Lights with index 4 and 2 give map[4] = 0 and map[2] = 1. An index outside the map is skipped
// but still counted in the result.
int SetupPerObjectLightIndices(Host::CullingResults& culling, std::span<const VisibleLightInfo> additionalLights) {
  const std::span<int> map = culling.LightIndexMap();
  std::ranges::fill(map, -1);
  for (int i = 0; i < std::ssize(additionalLights); ++i) {
    const int index = additionalLights[i].index;
    if (index >= 0 && index < std::ssize(map)) map[index] = i;
  }
  return static_cast<int>(additionalLights.size());
}

void SetupAdditionalLights(Host::CullingResults& culling, std::span<const VisibleLightInfo> additionalLights,
                           ForwardCPULightPassData& passData) {
  const int count = SetupPerObjectLightIndices(culling, additionalLights);
  // Both counts are written before the early return because the record is pooled and would
  // otherwise keep those of an earlier frame.
  passData.additionalLightCount = count;
  passData.additionalDirectionalLightCount = 0;
  if (count <= 0) return;
  // Only lights within the device limit are packed. The directional ones must stand first, because
  // SetupForwardPlus skips that many from the front of the list.
  const auto packed = additionalLights.first(std::min(count, LightUtil::MaxVisibleAdditionalLights()));
  passData.additionalDirectionalLightCount = CommonLightEnvironment::CountOf(Host::LightType::Directional, packed);
  if (GraphicUtil::IsMobile()) return passData.lightArrays.Pack(packed);

  // Every record is reset to defaults before the packed ones are written. If the list is longer
  // than the limit, its tail keeps the defaults and the size still matches the light count.
  passData.additionalLightDatas.assign(count, LightUtil::LightData{});
  for (size_t i = 0; i < packed.size(); ++i)
    passData.additionalLightDatas[i] = LightUtil::InitializeLightConstants_Common(&packed[i]);
}

ForwardPlusPassData SetupForwardPlus(RenderGraph& graph, const Host::Camera& camera, Host::CullingResults&,
                                     std::span<const VisibleLightInfo> additionalLights, int screenWidth,
                                     int screenHeight, int additionalLightsCount, int additionalDirectionalLightsCount,
                                     int decalCount, std::span<const Vec4> decalBoundingSpheres,
                                     std::span<const Host::Vec3> decalBoundingSizes) {
  // With 10 lights, 2 of them directional, this takes 8 from place 2 on. The total may not exceed
  // the span, nor the directional count the total.
  const auto lights = additionalLights.subspan(additionalDirectionalLightsCount,
                                               additionalLightsCount - additionalDirectionalLightsCount);
  // Both decal spans must hold at least decalCount elements; whatever follows those is left out.
  ForwardPlusPassData data =
      Detail::ScheduleForwardPlusJobs(camera, {screenWidth, screenHeight}, lights,
                                      decalBoundingSpheres.first(decalCount), decalBoundingSizes.first(decalCount));
  const auto create = [&](int words, std::string_view name) {
    // Four words share one Vec4, so 3072 words become 768 elements. The division drops a
    // remainder, so a table's size has to be a multiple of four words.
    return graph.CreateBuffer({words / 4, sizeof(Vec4), Host::BufferKind::Constant, name});
  };
  data.zBinsBuffer = create(ForwardPlusConfig::maxZBinWords, "Z-Bin Buffer");
  data.tileMasksBuffer = create(ForwardPlusConfig::maxTileWords(), "TileMask Buffer");
  return data;
}

void SetupLightsProperties(ForwardCPULightPassData& passData, BufferSetupGraphContext& ctx) {
  BufferSetupCommandBuffer& cmd = ctx.cmd;
  DecalManager::Instance().UpdateDecalDatas(cmd, passData.decalPassData);
  // Read before the next line empties the record, as the last test needs it. The decal arrays can
  // go ahead of the wait in PublishTables because the jobs work on copies.
  const bool decals = passData.decalPassData.enableDecal;
  passData.decalPassData = {};
  PublishLights(passData, cmd);
  // The same condition under which CullForwardPlusLights started the jobs and created the table
  // buffers; without them there is nothing to upload.
  if (passData.additionalLightCount > 0 || decals) PublishTables(passData, cmd);
}

ForwardEnvironmentInfo CullForwardPlusLights(RenderGraph& graph, const Host::Camera& camera,
                                             Host::CullingResults& culling, const EnvironmentPassParameters& parameters,
                                             const ForwardCullParameters&, const EnvironmentPassDecalParameters&,
                                             bool hasAdditionalLight, bool decalEnabled, int decalCount,
                                             PooledArray<Vec4> decalBoundingSpheres,
                                             PooledArray<Host::Mat4> decalWorldToDecals,
                                             PooledArray<Vec4> decalUVTillingOffsets, PooledArray<Vec4> decalParams,
                                             PooledArray<Host::Vec3> decalBoundingSizes) {
  DecalPassData decals{.enableDecal = decalEnabled,
                       .decalCount = decalCount,
                       .decalWorldToDecals = std::move(decalWorldToDecals),
                       .decalBoundingSpheres = std::move(decalBoundingSpheres),
                       .decalBoundingSizes = std::move(decalBoundingSizes),
                       .decalUVTillingOffsets = std::move(decalUVTillingOffsets),
                       .decalParams = std::move(decalParams)};
  // Gets the graph before this function adds its own pass. Passes run in the order of recording,
  // so the atlas is up to date by then.
  const TextureHandle atlas = DecalManager::Instance().UpdateDecalMaterials(
      graph, decals.decalCount, decals.decalParams, decals.decalMatCount, decals.decalMatBaseColors,
      decals.decalMatAlbedoIndexes, decals.decalMatNormalIndexes, decals.decalMatMoseIndexes,
      decals.decalMatAffectFlags);
  // This limited list serves every step below, so that counts, places and table bits refer to the
  // same lights.
  const auto lights = CommonLightEnvironment::WithinLimit(parameters.additionalLights);

  Builder builder = graph.AddBufferSetupPass<ForwardCPULightPassData>("Forward Plus Cull Pass");
  ForwardCPULightPassData& passData = builder.Data();
  // Comes before the tables and buffers, which take their light counts from it.
  SetupAdditionalLights(culling, lights, passData);
  passData.decalPassData = std::move(decals);

  ForwardEnvironmentInfo info;
  // Decals alone are enough to need the tables; the light count is then 0.
  if (hasAdditionalLight || passData.decalPassData.enableDecal) {
    const DecalPassData& culled = passData.decalPassData;
    passData.forwardPlusData = SetupForwardPlus(
        graph, camera, culling, lights, parameters.screenWidth, parameters.screenHeight, passData.additionalLightCount,
        passData.additionalDirectionalLightCount, culled.decalCount,
        std::span<const Vec4>(culled.decalBoundingSpheres.begin(), culled.decalBoundingSpheres.end()),
        std::span<const Host::Vec3>(culled.decalBoundingSizes.begin(), culled.decalBoundingSizes.end()));
    info.zBinBuffer = builder.WriteBuffer(passData.forwardPlusData.zBinsBuffer);
    info.tileMasksBuffer = builder.WriteBuffer(passData.forwardPlusData.tileMasksBuffer);
  }
  // `hasAdditionalLight` must agree with the light count, since PublishLights goes by the count
  // when it fills these buffers.
  if (!GraphicUtil::IsMobile() && hasAdditionalLight) {
    passData.additionalLightBuffer = CreateStructuredBuffer(
        graph, passData.additionalLightCount, sizeof(LightUtil::LightData), "Forward Addtional Light Buffer");
    // PublishLights uploads this list when the pass runs, so it may not grow after this point.
    const int indexCount = static_cast<int>(culling.LightAndProbeIndices().size());
    passData.lightIndicesBuffer =
        CreateStructuredBuffer(graph, std::max(indexCount, 1), sizeof(int), "Forward Light Indices Buffer");
    info.additionalLightData = builder.WriteBuffer(passData.additionalLightBuffer);
    info.lightIndicesBuffer = builder.WriteBuffer(passData.lightIndicesBuffer);
  }
  // Only addresses are kept, so both objects must outlive the recording.
  passData.cullingResults = &culling;
  passData.camera = &camera;
  builder.SetSetupFunc(&SetupLightsProperties);
  info.decalAtlas = atlas;
  return info;
}

ForwardEnvironmentInfo Add(RenderGraph& graph, const Host::Camera& camera, Host::CullingResults& culling,
                           const EnvironmentPassParameters& parameters, const ForwardCullParameters& cullParameters,
                           const EnvironmentPassDecalParameters& decalParameters) {
  DecalPassData decals;
  const std::optional<int> count = DecalManager::Instance().TryCullDecals(
      decalParameters.enableDecal, camera, decalParameters.decalImportance, decalParameters.decalDrawDistance,
      decals.decalBoundingSpheres, decals.decalWorldToDecals, decals.decalUVTillingOffsets, decals.decalParams,
      decals.decalBoundingSizes);
  // An empty result counts as zero decals.
  const bool decalEnabled = decalParameters.enableDecal && count.value_or(0) > 0;
  // Done ahead of the early return, so the main light is published even when there is nothing to
  // cull.
  CommonLightEnvironment::SetupMainLightProperties(graph, parameters.mainLight, parameters.mixedLightingMode, {});
  if (parameters.additionalLights.empty() && !decalEnabled) return {};
  return CullForwardPlusLights(
      graph, camera, culling, parameters, cullParameters, decalParameters, !parameters.additionalLights.empty(),
      decalEnabled, count.value_or(0), std::move(decals.decalBoundingSpheres), std::move(decals.decalWorldToDecals),
      std::move(decals.decalUVTillingOffsets), std::move(decals.decalParams), std::move(decals.decalBoundingSizes));
}

}  // namespace ForwardEnvironment
}  // namespace Tessaroc::Rendering
