#pragma once

#include <vector>

#include "host/jobs/jobs.h"
#include "render/lights/culling_jobs.h"

namespace Tessaroc::Rendering {

/// The sizes of the two tables in 32-bit words, each of which fills one constant buffer.
namespace ForwardPlusConfig {
inline constexpr int maxZBinWords = 3072;
int maxTileWords();
}  // namespace ForwardPlusConfig

/// Which lights and decals can reach each range of depth and each square of the screen. A shader takes the items whose
/// bits are set in both its bin and its tile. The memory is kept from one build to the next.
class ForwardPlusTables {
 public:
  ~ForwardPlusTables() { Complete(); }

  /// Copies its inputs and starts the jobs. The lights are spot and point lights.
  void Schedule(const Host::Camera& camera, glm::ivec2 screenSize, std::span<const VisibleLightInfo> lights,
                std::span<const Host::Vec4> decalBoundingSpheres, std::span<const Host::Vec3> decalBoundingSizes);
  void Complete() { std::exchange(m_cullingHandle, {}).Complete(); }

  // Schedule sets these at once.
  ItemLayout layout;
  /// A depth z lies in bin zBinOffset + zBinScale * z; in perspective, log2(z) takes the place of z.
  float zBinScale = 0;
  float zBinOffset = 0;
  int binCount = 0;
  int actualTileWidth = 0;
  glm::ivec2 screenResolution{0};
  glm::ivec2 tileResolution{0};

  // These are the jobs' until Complete. Tiles go row by row from the bottom left.
  std::vector<uint32_t> zBins;
  std::vector<uint32_t> tileMasks;

 private:
  void ChooseTileWidth();
  void ChooseBins(const Host::Camera& camera);
  Host::Jobs::Handle ScheduleBinning(const Host::Camera& camera, const Host::Mat4& worldToView);
  Host::Jobs::Handle ScheduleTiling(const Host::Camera& camera, const Host::Mat4& worldToView);

  std::vector<VisibleLightInfo> m_lights;
  std::vector<Host::Vec4> m_decalSpheres;
  std::vector<Host::Vec3> m_decalSizes;
  std::vector<Host::Vec2> m_minMaxZs;
  std::vector<InclusiveRange> m_tileRanges;
  Host::Jobs::Handle m_cullingHandle;
};

namespace ForwardEnvironment {
/// Rounds up to a multiple of `align`.
inline int AlignByteCount(int count, int align) { return (count + align - 1) / align * align; }
}  // namespace ForwardEnvironment

}  // namespace Tessaroc::Rendering
