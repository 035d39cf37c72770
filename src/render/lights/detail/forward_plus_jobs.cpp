#include "render/lights/forward_plus_tables.h"

#include "render/data/float_to_int.h"
#include "render/lights/light_util.h"
#include "render/lights/tiling_job.h"

namespace Tessaroc::Rendering {

namespace Jobs = Host::Jobs;

int ForwardPlusConfig::maxTileWords() { return LightUtil::maxVisibleAdditionalLights() <= 32 ? 3072 : 16384; }

void ForwardPlusTables::Schedule(const Host::Camera& camera, glm::ivec2 screenSize,
                                 std::span<const VisibleLightInfo> lights,
                                 std::span<const Host::Vec4> decalBoundingSpheres,
                                 std::span<const Host::Vec3> decalBoundingSizes) {
  Complete();
  layout = {static_cast<int>(lights.size()), static_cast<int>(decalBoundingSpheres.size())};
  if (layout.wordsPerTile() > ForwardPlusConfig::maxZBinWords ||
      decalBoundingSizes.size() != decalBoundingSpheres.size()) {
    throw ArgumentOutOfRangeError("the items do not fit the forward+ tables");
  }
  m_lights.assign(lights.begin(), lights.end());
  m_decalSpheres.assign(decalBoundingSpheres.begin(), decalBoundingSpheres.end());
  m_decalSizes.assign(decalBoundingSizes.begin(), decalBoundingSizes.end());
  zBins.assign(ForwardPlusConfig::maxZBinWords, 0);
  tileMasks.assign(ForwardPlusConfig::maxTileWords(), 0);
  screenResolution = glm::max(screenSize, 1);
  ChooseTileWidth();
  ChooseBins(camera);
  if (layout.ItemCount() == 0) return;

  const Host::Mat4 worldToView = camera.WorldToCamera();
  m_cullingHandle = Jobs::Combine({ScheduleTiling(camera, worldToView), ScheduleBinning(camera, worldToView)});
}

void ForwardPlusTables::ChooseTileWidth() {
  for (actualTileWidth = 8;; actualTileWidth *= 2) {
    tileResolution = (screenResolution - 1) / actualTileWidth + 1;
    if (int64_t{tileResolution.x} * tileResolution.y * layout.wordsPerTile() <= std::ssize(tileMasks)) return;
  }
}

void ForwardPlusTables::ChooseBins(const Host::Camera& camera) {
  const float near = camera.orthographic ? camera.nearClip : std::log2(camera.nearClip);
  const float far = camera.orthographic ? camera.farClip : std::log2(camera.farClip);
  const int words = layout.wordsPerTile();
  const bool hasBins = words > 0 && far > near && std::isfinite(far - near);
  zBinScale = hasBins ? ForwardPlusConfig::maxZBinWords / ((far - near) * static_cast<float>(words)) : 0;
  zBinOffset = hasBins ? -near * zBinScale : 0;
  binCount = hasBins ? std::clamp(ToInt(zBinOffset + zBinScale * far), 0, ForwardPlusConfig::maxZBinWords / words) : 0;
}

Jobs::Handle ForwardPlusTables::ScheduleBinning(const Host::Camera& camera, const Host::Mat4& worldToView) {
  constexpr int kBatch = 32;
  m_minMaxZs.resize(layout.ItemCount());
  const float nearest = camera.orthographic ? std::fmin(camera.nearClip, 0) : 0;
  const LightMinMaxZJob lights{worldToView, m_lights, std::span(m_minMaxZs).first(layout.lightCount), nearest};
  const DecalMinMaxZJob decals{worldToView, m_decalSpheres, std::span(m_minMaxZs).last(layout.decalCount), nearest};
  const Jobs::Handle depths = Jobs::Combine({Jobs::ScheduleParallel(lights, layout.lightCount, kBatch),
                                             Jobs::ScheduleParallel(decals, layout.decalCount, kBatch)});
  const ZBinningJob binning{zBins, m_minMaxZs, zBinScale, zBinOffset, binCount, layout, 1, camera.orthographic};
  return Jobs::ScheduleParallel(binning, binning.batchCount(), 1, depths);
}

Jobs::Handle ForwardPlusTables::ScheduleTiling(const Host::Camera& camera, const Host::Mat4& worldToView) {
  // Each item's ranges fill whole cache lines, so that workers share none.
  constexpr int kRangeBytes = sizeof(InclusiveRange);
  const int rangesPerItem = ForwardEnvironment::AlignByteCount((1 + tileResolution.y) * kRangeBytes, 128) / kRangeBytes;
  m_tileRanges.resize(rangesPerItem * layout.ItemCount());

  // From the projection, because the render size is rounded away from the camera's aspect.
  const Host::Mat4 projection = camera.Projection();
  const TilingJob tiling{.lights = m_lights,
                         .decalBoundingSpheres = m_decalSpheres,
                         .decalBoundingSizes = m_decalSizes,
                         .tileRanges = m_tileRanges,
                         .itemsPerTile = layout.ItemCount(),
                         .rangesPerItem = rangesPerItem,
                         .worldToViews = worldToView,
                         .centerOffset = Host::Vec4(0),
                         .tileScale = Host::Vec2(screenResolution) / static_cast<float>(actualTileWidth),
                         .viewPlaneHalfSizes = 1.f / Host::Vec2(projection[0][0], projection[1][1]),
                         .tileCount = tileResolution,
                         .near = camera.nearClip,
                         .isOrthographic = camera.orthographic};
  const TileRangeExpansionJob expansion{m_tileRanges, tileMasks, rangesPerItem, layout, tileResolution};
  return Jobs::ScheduleParallel(expansion, tileResolution.y, 1, Jobs::ScheduleParallel(tiling, layout.ItemCount(), 1));
}

}  // namespace Tessaroc::Rendering
