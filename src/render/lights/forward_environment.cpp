#include "render/lights/forward_environment.h"

#include "render/decals/decal_manager.h"
#include "render/graph/render_graph.h"
#include "render/lights/common_light_environment.h"
#include "render/lights/forward_plus_tables.h"
#include "render/lights/light_util.h"

namespace Tessaroc::Rendering {

using Host::Vec4;

void ForwardEnvironmentInfo::ReadInfo(IRenderGraphPassBuilderReader& builder) const {
  for (const BufferHandle buffer : {additionalLightData, lightIndicesBuffer, zBinBuffer, tileMasksBuffer}) {
    if (buffer.IsValid()) builder.ReadBuffer(buffer);
  }
}

namespace ForwardEnvironment {
namespace {

struct ForwardCPULightPassData {
  void Release() {
    tables.Complete();
    decals = {};
  }

  ForwardEnvironmentInfo buffers;
  int additionalLightCount;
  int additionalDirectionalLightCount;
  AdditionalLightArrays lightArrays;
  std::vector<LightUtil::LightData> lightDatas;
  std::vector<int> lightIndices;
  ForwardPlusTables tables;
  DecalPassData decals;
};

using Builder = BufferSetupRenderGraphBuilder<ForwardCPULightPassData>;

/// A mobile device gets arrays, any other gets buffers.
void SetupAdditionalLights(RenderGraph& graph, Builder& builder, Host::CullingResults& culling,
                           std::span<const VisibleLightInfo> lights) {
  ForwardCPULightPassData& data = builder.Data();
  data.additionalLightCount = SetupPerObjectLightIndices(culling, lights);
  data.additionalDirectionalLightCount = CommonLightEnvironment::CountOf(Host::LightType::Directional, lights);
  if (GraphicUtil::IsMobile() || lights.empty()) return data.lightArrays.Pack(lights);

  data.lightDatas.clear();
  for (const VisibleLightInfo& light : lights)
    data.lightDatas.push_back(LightUtil::InitializeLightConstants_Common(&light));
  const std::span<const int> indices = culling.LightAndProbeIndices();
  data.lightIndices.assign(indices.begin(), indices.end());
  if (indices.empty()) data.lightIndices.push_back(0);

  const auto write = [&](const auto& items, std::string_view name) {
    return builder.WriteBuffer(
        graph.CreateBuffer({static_cast<int>(items.size()), sizeof items[0], Host::BufferKind::Structured, name}));
  };
  data.buffers.additionalLightData = write(data.lightDatas, "Forward Addtional Light Buffer");
  data.buffers.lightIndicesBuffer = write(data.lightIndices, "Forward Light Indices Buffer");
}

void SetupForwardPlus(RenderGraph& graph, Builder& builder, const Host::Camera& camera, glm::ivec2 screenSize,
                      std::span<const VisibleLightInfo> lights) {
  ForwardCPULightPassData& data = builder.Data();
  const DecalPassData& decals = data.decals;
  data.tables.Schedule(camera, screenSize, lights.subspan(data.additionalDirectionalLightCount),
                       std::span(decals.decalBoundingSpheres).first(decals.decalCount),
                       std::span(decals.decalBoundingSizes).first(decals.decalCount));
  const auto write = [&](int words, std::string_view name) {
    return builder.WriteBuffer(graph.CreateBuffer({words / 4, sizeof(Vec4), Host::BufferKind::Constant, name}));
  };
  data.buffers.zBinBuffer = write(ForwardPlusConfig::maxZBinWords, "Z-Bin Buffer");
  data.buffers.tileMasksBuffer = write(ForwardPlusConfig::maxTileWords(), "TileMask Buffer");
}

void PublishLights(const ForwardCPULightPassData& data, BufferSetupCommandBuffer& cmd) {
  cmd.SetShaderKeyword("_ADDITIONAL_LIGHTS", data.additionalLightCount > 0);
  cmd.SetGlobalVector("_AdditionalLightsCount",
                      Vec4(data.additionalLightCount, data.additionalDirectionalLightCount, 0, 0));
  if (data.additionalLightCount == 0) return;
  if (!data.buffers.additionalLightData.IsValid()) return data.lightArrays.Publish(cmd);
  cmd.SetBufferData(data.buffers.lightIndicesBuffer, data.lightIndices);
  cmd.SetBufferData(data.buffers.additionalLightData, data.lightDatas);
  cmd.SetGlobalBuffer("_AdditionalLightsBuffer", data.buffers.additionalLightData);
  cmd.SetGlobalBuffer("_AdditionalLightsIndices", data.buffers.lightIndicesBuffer);
}

void SetupLightsProperties(ForwardCPULightPassData& data, BufferSetupGraphContext& context) {
  BufferSetupCommandBuffer& cmd = context.cmd;
  DecalManager::Instance().UpdateDecalDatas(cmd, data.decals);
  PublishLights(data, cmd);

  ForwardPlusTables& tables = data.tables;
  tables.Complete();
  const auto upload = [&](BufferHandle buffer, Host::PropertyId id, std::span<const uint32_t> words) {
    cmd.SetBufferData(buffer, words);
    cmd.SetGlobalConstantBuffer(buffer, id, 0, static_cast<int>(words.size_bytes()));
  };
  upload(data.buffers.zBinBuffer, "KESH_ZBinBuffer", tables.zBins);
  upload(data.buffers.tileMasksBuffer, "KESH_TileMaskBuffer", tables.tileMasks);

  const ItemLayout& layout = tables.layout;
  const glm::ivec2 tiles = tables.tileResolution;
  const Host::Vec2 tileScale = Host::Vec2(tables.screenResolution) / static_cast<float>(tables.actualTileWidth);
  cmd.SetGlobalVector("_FPParams0", Vec4(tables.zBinScale, tables.zBinOffset, layout.lightCount, layout.lightCount));
  cmd.SetGlobalVector("_FPParams1", Vec4(tileScale, tiles.x, layout.wordsPerTile()));
  cmd.SetGlobalVector("_FPParams2",
                      Vec4(tables.binCount, tiles.x * tiles.y, layout.lightWordsPerTile(), layout.decalWordsPerTile()));
}

}  // namespace

int SetupPerObjectLightIndices(Host::CullingResults& culling, std::span<const VisibleLightInfo> additionalLights) {
  const std::span<int> map = culling.LightIndexMap();
  std::ranges::fill(map, -1);
  for (int i = 0; i < std::ssize(additionalLights); ++i) {
    const int index = additionalLights[i].index;
    if (index >= 0 && index < std::ssize(map)) map[index] = i;
  }
  return static_cast<int>(additionalLights.size());
}

ForwardEnvironmentInfo Add(RenderGraph& graph, const Host::Camera& camera, Host::CullingResults& culling,
                           const EnvironmentPassParameters& parameters, const ForwardCullParameters&,
                           const EnvironmentPassDecalParameters& decalParameters) {
  DecalPassData decals;
  DecalManager::Instance().TryCullDecals(decalParameters.enableDecal, camera, decalParameters.decalImportance,
                                         decalParameters.decalDrawDistance, decals);
  CommonLightEnvironment::SetupMainLightProperties(graph, parameters.mainLight, parameters.mixedLightingMode, {});
  if (parameters.additionalLights.empty() && !decals.enableDecal) return {};
  const TextureHandle atlas = DecalManager::Instance().UpdateDecalMaterials(graph, decals);
  const auto lights = CommonLightEnvironment::WithinLimit(parameters.additionalLights);

  Builder builder = graph.AddBufferSetupPass<ForwardCPULightPassData>("Forward Plus Cull Pass");
  builder.Data().buffers = {.decalAtlas = atlas};
  builder.Data().decals = std::move(decals);
  SetupAdditionalLights(graph, builder, culling, lights);
  SetupForwardPlus(graph, builder, camera, {parameters.screenWidth, parameters.screenHeight}, lights);
  builder.SetSetupFunc(&SetupLightsProperties);
  return builder.Data().buffers;
}

}  // namespace ForwardEnvironment
}  // namespace Tessaroc::Rendering
