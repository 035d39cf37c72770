#pragma once

#include <algorithm>
#include <span>
#include <string>

#include "host/gfx/culling.h"
#include "render/data/visible_light_info.h"

// The forward+ jobs around the tiling job. Their items are the lights and then the decals. Depth is the distance in
// front of the camera. They serve up to two views, one after the other in each array. No two indices of a job write the
// same place.
namespace Tessaroc::Rendering {

/// One value for each view.
template <class T>
struct Fixed2 {
  Fixed2(T both = T()) : item1(both), item2(both) {}
  Fixed2(T first, T second) : item1(first), item2(second) {}

  /// `view` is 0 or 1.
  T& operator[](int view) {
    CheckRange(view);
    return view == 0 ? item1 : item2;
  }
  const T& operator[](int view) const {
    CheckRange(view);
    return view == 0 ? item1 : item2;
  }
  /// Checks nothing: the jobs run one view, and pass 0.
  static void CheckRange(int) {}

  T item1;
  T item2;
};

/// Tile columns or rows. The default is empty.
struct InclusiveRange {
  static constexpr InclusiveRange empty() { return {}; }
  static InclusiveRange Merge(InclusiveRange a, InclusiveRange b) {
    return {std::min(a.start, b.start), std::max(a.end, b.end)};
  }

  bool isEmpty() const { return end < start; }
  bool Contains(int16_t index) const { return start <= index && index <= end; }
  void Expand(int16_t index) { *this = Merge(*this, {index, index}); }
  void Clamp(int16_t min, int16_t max) { *this = {std::max(min, start), std::min(max, end)}; }
  std::string ToString() const;
  bool operator==(const InclusiveRange&) const = default;

  int16_t start = INT16_MAX;
  int16_t end = INT16_MIN;
};

/// Where the items' bits lie in the words of a bin or tile: the decals start a new word.
struct ItemLayout {
  int lightCount = 0;
  int decalCount = 0;

  int ItemCount() const { return lightCount + decalCount; }
  int lightWordsPerTile() const { return (lightCount + 31) / 32; }
  int decalWordsPerTile() const { return (decalCount + 31) / 32; }
  int wordsPerTile() const { return lightWordsPerTile() + decalWordsPerTile(); }

  /// Counted through all the words.
  int BitOf(int item) const { return item < lightCount ? item : 32 * lightWordsPerTile() + item - lightCount; }
};

// These three write the least and greatest depth of each item.

struct LightMinMaxZJob {
  Fixed2<Host::Mat4> worldToViews;
  std::span<const VisibleLightInfo> lights;
  std::span<Host::Vec2> minMaxZs;
  /// Depths below it are raised to it: 0, or the near plane of an orthographic camera that sees behind itself.
  float nearest = 0;

  void Execute(int index) const;
};

struct DecalMinMaxZJob {
  Fixed2<Host::Mat4> worldToViews;
  std::span<const Host::Vec4> decalBoundingSpheres;
  std::span<Host::Vec2> minMaxZs;
  float nearest = 0;  ///< As for lights.

  void Execute(int index) const;
};

/// Offered to the game. Unlike the others it does not clamp at 0.
struct ReflectionProbeMinMaxZJob {
  Fixed2<Host::Mat4> worldToViews;
  std::span<const Host::VisibleProbe> reflectionProbes;
  std::span<Host::Vec2> minMaxZs;

  void Execute(int index) const;
};

/// Marks the items in the depth bins, `batchSize` bins for each index.
struct ZBinningJob {
  static constexpr int batchSize = 128;

  std::span<uint32_t> bins;
  std::span<const Host::Vec2> minMaxZs;
  float zBinScale;
  float zBinOffset;
  int binCount;
  ItemLayout layout;
  int viewCount;
  bool isOrthographic;

  int batchCount() const { return (binCount + batchSize - 1) / batchSize; }
  void Execute(int jobIndex) const;
  /// Marks items itemStart to itemEnd - 1 in bins binStart to binEnd of their view. `itemOffset` places the group in
  /// minMaxZs, `binOffset` the view's bins, and `wordOffset` the group's first word in a bin.
  void FillZBins(int binStart, int binEnd, int itemStart, int itemEnd, int itemOffset, int binOffset,
                 int wordOffset) const;
};

/// Turns the column ranges of one tile row into bits.
struct TileRangeExpansionJob {
  std::span<const InclusiveRange> tileRanges;  ///< For each item its rows, then its columns in each row.
  std::span<uint32_t> tileMasks;
  int rangesPerItem;
  ItemLayout layout;
  glm::ivec2 tileResolution;

  void Execute(int jobIndex) const;
};

}  // namespace Tessaroc::Rendering
