/*
 * Computes the depth ranges of lights, decals and probes, and turns depth ranges and tile column
 * ranges into bit masks. ZBinningJob reads what the light and decal jobs wrote, and
 * TileRangeExpansionJob reads finished tile ranges, so both have to run after their sources. Bits
 * are only added, so bins and tile masks must start at zero.
 */
#include "render/lights/culling_jobs.h"

#include "base/format.h"
#include "render/data/float_to_int.h"

namespace Tessaroc::Rendering {

using Host::Vec2;
using Host::Vec3;

namespace {

float DepthOf(const Host::Mat4& worldToView, Vec3 point) { return -Host::TransformPoint(worldToView, point).z; }

// Both comparisons are false for NaN, which therefore becomes `nearest`. An item wholly behind it
// shrinks to that one depth.
Vec2 InFront(float min, float max, float nearest) {
  return {min > nearest ? min : nearest, max > nearest ? max : nearest};
}

/// Sets an item's bit in the cells from `first` to `last`, which have `layout.wordsPerTile()` words each.
void Mark(std::span<uint32_t> cells, const ItemLayout& layout, int item, int first, int last) {
  const int stride = layout.wordsPerTile();
  const int word = layout.BitOf(item) / 32;
  // With 40 lights, item 43 is the fourth decal: BitOf gives 64 + 43 - 40 = 67, so word 2 and bit
  // 3.
  const uint32_t bit = 1u << layout.BitOf(item) % 32;
  for (int cell = first; cell <= last; ++cell) cells[cell * stride + word] |= bit;
}

}  // namespace

std::string InclusiveRange::ToString() const { return Format("[{0}, {1}]", start, end); }

void LightMinMaxZJob::Execute(int index) const {
  const VisibleLightInfo& light = lights[index % lights.size()];
  const Host::Mat4& worldToView = worldToViews[index / lights.size()];
  const float depth = DepthOf(worldToView, light.localToWorldMatrix[3]);
  float min = depth - light.range;
  float max = depth + light.range;

  // Unless the cone contains the way to or from the camera, its apex and base circle bound it on that side.
  if (light.lightType == Host::LightType::Spot) {
    const float cosHalf = std::cos(HalfAngle(light.spotAngle));
    const Vec3 axis = worldToView * light.localToWorldMatrix[2] * (light.range * cosHalf);
    const float baseRadius = light.range * std::sin(HalfAngle(light.spotAngle));
    const float baseExtent = baseRadius * std::sqrt(1 - axis.z * axis.z / glm::dot(axis, axis));
    const float limit = light.range * cosHalf * cosHalf;
    // View space looks along -z, so the base's center lies at depth - axis.z. Below the limit, the
    // way to the camera is outside the cone. A light at depth 10 with range 5 and a half angle of
    // 60 degrees, facing straight away, keeps its maximum of 15 but gets 10 as its minimum, not 5.
    if (axis.z < limit) min = std::fmin(depth, depth - axis.z - baseExtent);
    if (-axis.z < limit) max = std::fmax(depth, depth - axis.z + baseExtent);
  }
  minMaxZs[index] = InFront(min, max, nearest);
}

void DecalMinMaxZJob::Execute(int index) const {
  const Host::Vec4 sphere = decalBoundingSpheres[index % decalBoundingSpheres.size()];
  const float depth = DepthOf(worldToViews[index / decalBoundingSpheres.size()], sphere);
  minMaxZs[index] = InFront(depth - sphere.w, depth + sphere.w, nearest);
}

void ReflectionProbeMinMaxZJob::Execute(int index) const {
  const Host::Bounds& box = reflectionProbes[index % reflectionProbes.size()].bounds;
  const Host::Bounds inView = box.Transformed(worldToViews[index / reflectionProbes.size()]);
  // Negating z swaps the box's ends. NaN turns into an inverted range.
  minMaxZs[index] = {std::fmin(-inView.Max().z, FLT_MAX), std::fmax(-inView.Min().z, -FLT_MAX)};
}

void ZBinningJob::Execute(int jobIndex) const {
  const int view = jobIndex / batchCount();
  // With 300 bins there are 3 batches, so job 4 fills bins 128 to 255 of the second view.
  const int binStart = jobIndex % batchCount() * batchSize;
  const int binEnd = std::min(binStart + batchSize, binCount) - 1;
  const int lights = layout.lightCount;
  const int decals = layout.decalCount;
  FillZBins(binStart, binEnd, 0, lights, lights * view, binCount * view, 0);
  // minMaxZs holds the lights of all views before any decals, hence the extra lights * (viewCount
  // - 1).
  FillZBins(binStart, binEnd, lights, lights + decals, view * decals + lights * (viewCount - 1), binCount * view,
            layout.lightWordsPerTile());
}

void ZBinningJob::FillZBins(int binStart, int binEnd, int itemStart, int itemEnd, int itemOffset, int binOffset,
                            int wordOffset) const {
  const auto binOf = [this](float depth) {
    return ToInt(zBinOffset + (isOrthographic ? depth : std::log2(depth)) * zBinScale);
  };
  const int stride = layout.wordsPerTile();
  for (int i = 0; i < itemEnd - itemStart; ++i) {
    const Vec2 depths = minMaxZs[itemStart + itemOffset + i];
    const uint32_t bit = 1u << i % 32;
    // Clipping to the batch keeps parallel jobs out of each other's bins, so the |= needs no
    // atomics.
    const int last = std::min(binEnd, binOf(depths.y));
    for (int bin = std::max(binStart, binOf(depths.x)); bin <= last; ++bin)
      bins[stride * (binOffset + bin) + wordOffset + i / 32] |= bit;
  }
}

void TileRangeExpansionJob::Execute(int jobIndex) const {
  const int view = jobIndex / tileResolution.y;
  const int row = jobIndex % tileResolution.y;
  const std::span<uint32_t> rowMasks = tileMasks.subspan(jobIndex * tileResolution.x * layout.wordsPerTile());
  for (int item = 0; item < layout.ItemCount(); ++item) {
    // Entry 0 is the item's row range, so the columns begin at 1. An empty range stays inverted
    // after clamping and marks nothing.
    const InclusiveRange columns = tileRanges[(view * layout.ItemCount() + item) * rangesPerItem + 1 + row];
    Mark(rowMasks, layout, item, std::max<int>(columns.start, 0), std::min<int>(columns.end, tileResolution.x - 1));
  }
}

}  // namespace Tessaroc::Rendering
