/*
 * Schedules the jobs that sort lights and decals into depth bins and screen tiles.
 * ScheduleForwardPlusJobs copies the items, fits the tiles and bins to tables of fixed length, and
 * starts two independent chains: depth ranges then binning, and tiling then expansion. It returns
 * while they may still be running, so cullingHandle must be completed before the tables are read
 * or the arrays freed. Tile width and bins are chosen before scheduling, because the jobs take
 * them by value.
 */
#include "render/lights/detail/forward_plus_jobs.h"

#include "render/data/float_to_int.h"
#include "render/lights/forward_environment.h"
#include "render/lights/light_util.h"
#include "render/lights/tiling_job.h"

namespace Tessaroc::Rendering {

namespace Jobs = Host::Jobs;

int ForwardPlusConfig::maxTileWords() { return LightUtil::maxVisibleAdditionalLights() <= 32 ? 3072 : 16384; }

ForwardPlusPassData& ForwardPlusPassData::operator=(ForwardPlusPassData&& other) noexcept {
  if (this == &other) return *this;
  // Jobs started for the old data may still write into its arrays, which are about to be replaced.
  // The incoming jobs may run on, because their arrays move along with the handle; this relies on
  // a move leaving the storage where it is.
  cullingHandle.Complete();
  cullingHandle = std::exchange(other.cullingHandle, {});
  zBins = std::move(other.zBins);
  tileMasks = std::move(other.tileMasks);
  zBinsBuffer = other.zBinsBuffer;
  tileMasksBuffer = other.tileMasksBuffer;
  zBinScale = other.zBinScale;
  zBinOffset = other.zBinOffset;
  actualTileWidth = other.actualTileWidth;
  screenResolution = other.screenResolution;
  tileResolution = other.tileResolution;
  wordsPerTile = other.wordsPerTile;
  lightWordsPerTile = other.lightWordsPerTile;
  decalWordsPerTile = other.decalWordsPerTile;
  binCount = other.binCount;
  jobArrays = std::move(other.jobArrays);
  return *this;
}

namespace Detail {
namespace {

// The jobs can outlive the caller's spans, so they work on copies.
template <class T>
PooledArray<T> CopyOf(std::span<const T> items) {
  PooledArray<T> copy = ArrayPool::Get<T>(static_cast<int>(items.size()));
  std::ranges::copy(items, copy.begin());
  return copy;
}

// The tables have to start at zero, because the jobs only OR bits into them.
template <class T>
PooledArray<T> Zeroed(int size) {
  PooledArray<T> array = ArrayPool::Get<T>(size);
  std::ranges::fill(array, T{});
  return array;
}

// Doubles the width from 8 until the masks fit, counting a partial tile as a whole one. At 1920 by
// 1080 with 2 words per tile and a table of 3072, width 32 needs 60 * 34 * 2 = 4080 words, and
// width 64 needs 30 * 17 * 2 = 1020. The loop ends only if the words of a single tile fit the
// table.
void ChooseTileWidth(ForwardPlusPassData& data) {
  for (data.actualTileWidth = 8;; data.actualTileWidth *= 2) {
    data.tileResolution = (data.screenResolution - 1) / data.actualTileWidth + 1;
    if (int64_t{data.tileResolution.x} * data.tileResolution.y * data.wordsPerTile <= std::ssize(data.tileMasks))
      return;
  }
}

// A plane's logarithm is taken in double precision and then rounded, which single precision can miss by a step.
float PlaneDepth(const Host::Camera& camera, float plane) {
  return camera.orthographic ? plane : static_cast<float>(std::log2(double{plane}));
}

void ChooseBins(ForwardPlusPassData& data, const Host::Camera& camera) {
  const float near = PlaneDepth(camera, camera.nearClip);
  const float far = PlaneDepth(camera, camera.farClip);
  const int words = data.wordsPerTile;
  // False without items, with equal or reversed planes, and for a perspective near plane at 0,
  // whose logarithm is infinite. Scale, offset and count are then 0.
  const bool hasBins = words > 0 && far > near && std::isfinite(far - near);
  // Maps the near plane to bin 0 and the far plane to the end of the table. With perspective
  // planes at 0.5 and 32, log2 gives -1 and 5, so depth 4, at 2, falls in the middle.
  data.zBinScale = hasBins ? ForwardPlusConfig::maxZBinWords / ((far - near) * static_cast<float>(words)) : 0;
  data.zBinOffset = hasBins ? -near * data.zBinScale : 0;
  // Rounding could push the product past the number of bins that fit, hence the clamp.
  data.binCount =
      hasBins ? std::clamp(ToInt(data.zBinOffset + data.zBinScale * far), 0, ForwardPlusConfig::maxZBinWords / words)
              : 0;
}

Jobs::Handle ScheduleBinning(ForwardPlusPassData& data, const Host::Camera& camera, const ItemLayout& layout) {
  constexpr int kBatch = 32;
  ForwardPlusPassData::JobArrays& arrays = data.jobArrays;
  arrays.minMaxZs = ArrayPool::Get<Host::Vec2>(layout.ItemCount());
  const std::span<Host::Vec2> minMaxZs(arrays.minMaxZs.begin(), arrays.minMaxZs.end());
  const Host::Mat4 worldToView = camera.WorldToCamera();
  const float nearest = camera.orthographic ? std::fmin(camera.nearClip, 0) : 0;
  const LightMinMaxZJob lights{
      worldToView, {arrays.lights.begin(), arrays.lights.end()}, minMaxZs.first(layout.lightCount), nearest};
  const DecalMinMaxZJob decals{worldToView,
                               {arrays.decalBoundingSpheres.begin(), arrays.decalBoundingSpheres.end()},
                               minMaxZs.last(layout.decalCount),
                               nearest};
  const Jobs::Handle depths = Jobs::Combine({Jobs::ScheduleParallel(lights, layout.lightCount, kBatch),
                                             Jobs::ScheduleParallel(decals, layout.decalCount, kBatch)});
  const ZBinningJob binning{{data.zBins.begin(), data.zBins.end()},
                            minMaxZs,
                            data.zBinScale,
                            data.zBinOffset,
                            data.binCount,
                            layout,
                            1,
                            camera.orthographic};
  // One index already covers up to 128 bins, so batches of one are enough. Waiting for `depths`
  // keeps binning from reading ranges not yet written.
  return Jobs::ScheduleParallel(binning, binning.batchCount(), 1, depths);
}

Jobs::Handle ScheduleTiling(ForwardPlusPassData& data, const Host::Camera& camera, const ItemLayout& layout) {
  // Each item's ranges fill whole cache lines, so that workers share none.
  constexpr int kRangeBytes = sizeof(InclusiveRange);
  // One entry for the row range plus one for each row: 17 rows need 18 * 4 = 72 bytes, aligned to
  // 128, which is 32 ranges.
  const int rangesPerItem =
      ForwardEnvironment::AlignByteCount((1 + data.tileResolution.y) * kRangeBytes, 128) / kRangeBytes;
  ForwardPlusPassData::JobArrays& arrays = data.jobArrays;
  arrays.tileRanges = ArrayPool::Get<InclusiveRange>(rangesPerItem * layout.ItemCount());
  const std::span<InclusiveRange> tileRanges(arrays.tileRanges.begin(), arrays.tileRanges.end());

  // From the projection, because the render size is rounded away from the camera's aspect.
  const Host::Mat4 projection = camera.Projection();
  // Fractional, unlike the tile count: 1080 / 64 is 16.875, while tileResolution has 17 rows.
  const Host::Vec2 tileScale = Host::Vec2(data.screenResolution) / static_cast<float>(data.actualTileWidth);
  const Host::Vec2 halfSizeInvs(projection[0][0], projection[1][1]);
  const TilingJob tiling{
      .lights = {arrays.lights.begin(), arrays.lights.end()},
      .decalBoundingSpheres = {arrays.decalBoundingSpheres.begin(), arrays.decalBoundingSpheres.end()},
      .decalBoundingSizes = {arrays.decalBoundingSizes.begin(), arrays.decalBoundingSizes.end()},
      .tileRanges = tileRanges,
      .itemsPerTile = layout.ItemCount(),
      .rangesPerItem = rangesPerItem,
      .worldToViews = camera.WorldToCamera(),
      .centerOffset = Host::Vec4(0),
      .tileScale = tileScale,
      .tileScaleInv = 1.f / tileScale,
      .viewPlaneHalfSizes = 1.f / halfSizeInvs,
      .viewPlaneHalfSizeInvs = halfSizeInvs,
      .tileCount = data.tileResolution,
      .near = camera.nearClip,
      .isOrthographic = camera.orthographic};
  const TileRangeExpansionJob expansion{
      tileRanges, {data.tileMasks.begin(), data.tileMasks.end()}, rangesPerItem, layout, data.tileResolution};
  return Jobs::ScheduleParallel(expansion, data.tileResolution.y, 1,
                                Jobs::ScheduleParallel(tiling, layout.ItemCount(), 1));
}

}  // namespace

ForwardPlusPassData ScheduleForwardPlusJobs(const Host::Camera& camera, glm::ivec2 screenSize,
                                            std::span<const VisibleLightInfo> lights,
                                            std::span<const Host::Vec4> decalBoundingSpheres,
                                            std::span<const Host::Vec3> decalBoundingSizes) {
  const ItemLayout layout{static_cast<int>(lights.size()), static_cast<int>(decalBoundingSpheres.size())};
  // A single bin must hold a bit for each item, and the sizes must pair with the spheres by index.
  if (layout.wordsPerTile() > ForwardPlusConfig::maxZBinWords ||
      decalBoundingSizes.size() != decalBoundingSpheres.size()) {
    throw ArgumentOutOfRangeError("the items do not fit the forward+ tables");
  }
  ForwardPlusPassData data;
  data.wordsPerTile = layout.wordsPerTile();
  data.lightWordsPerTile = layout.lightWordsPerTile();
  data.decalWordsPerTile = layout.decalWordsPerTile();
  data.jobArrays.lights = CopyOf(lights);
  data.jobArrays.decalBoundingSpheres = CopyOf(decalBoundingSpheres);
  data.jobArrays.decalBoundingSizes = CopyOf(decalBoundingSizes);
  data.zBins = Zeroed<uint32_t>(ForwardPlusConfig::maxZBinWords);
  data.tileMasks = Zeroed<uint32_t>(ForwardPlusConfig::maxTileWords());
  // A size of 0 would make tileScale 0 and its inverse infinite.
  data.screenResolution = glm::max(screenSize, 1);
  ChooseTileWidth(data);
  ChooseBins(data, camera);
  // Without items the zeroed tables are already the result, and the handle stays empty.
  if (layout.ItemCount() == 0) return data;

  data.cullingHandle = Jobs::Combine({ScheduleTiling(data, camera, layout), ScheduleBinning(data, camera, layout)});
  return data;
}

}  // namespace Detail
}  // namespace Tessaroc::Rendering
