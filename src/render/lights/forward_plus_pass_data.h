#pragma once

#include <utility>

#include "host/jobs/jobs.h"
#include "render/graph/array_pool.h"
#include "render/graph/handles.h"
#include "render/lights/culling_jobs.h"

namespace Tessaroc::Rendering {

/// The sizes of the two tables in 32-bit words, each of which fills one constant buffer.
namespace ForwardPlusConfig {
inline constexpr int maxZBinWords = 3072;
int maxTileWords();
}  // namespace ForwardPlusConfig

/// Which lights and decals can reach each range of depth and each square of the screen, for one camera. A shader takes
/// the items whose bits are set in both its bin and its tile; the light bits of a cell come before its decal bits.
/// The tables, and the inputs that the jobs copied, are the jobs' until `cullingHandle` is complete: destroying or
/// overwriting the record waits for them. Its arrays come from the ArrayPool and go back to it.
struct ForwardPlusPassData {
  /// What the jobs read and write besides the two tables.
  struct JobArrays {
    PooledArray<VisibleLightInfo> lights;
    PooledArray<Host::Vec4> decalBoundingSpheres;
    PooledArray<Host::Vec3> decalBoundingSizes;
    PooledArray<Host::Vec2> minMaxZs;
    PooledArray<InclusiveRange> tileRanges;
  };

  ForwardPlusPassData() = default;
  ForwardPlusPassData(ForwardPlusPassData&& other) noexcept { *this = std::move(other); }
  ForwardPlusPassData& operator=(ForwardPlusPassData&& other) noexcept;
  ~ForwardPlusPassData() { cullingHandle.Complete(); }

  Host::Jobs::Handle cullingHandle;
  PooledArray<uint32_t> zBins;      ///< maxZBinWords words; bin b starts at word b * wordsPerTile.
  PooledArray<uint32_t> tileMasks;  ///< maxTileWords() words; tiles go row by row from the bottom left.
  BufferHandle zBinsBuffer;
  BufferHandle tileMasksBuffer;
  /// A depth z lies in bin zBinOffset + zBinScale * z; in perspective, log2(z) takes the place of z.
  float zBinScale = 0;
  float zBinOffset = 0;
  int actualTileWidth = 0;  ///< In pixels.
  glm::ivec2 screenResolution{0};
  glm::ivec2 tileResolution{0};
  int wordsPerTile = 0;
  int lightWordsPerTile = 0;
  int decalWordsPerTile = 0;
  int binCount = 0;
  JobArrays jobArrays;
};

}  // namespace Tessaroc::Rendering
