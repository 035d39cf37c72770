#pragma once

#include "render/lights/culling_jobs.h"

namespace Tessaroc::Rendering {

/// Finds the tiles that one light or decal covers, erring on the side of too many. Column 0 is at the left and row 0 at
/// the bottom.
struct TilingJob {
  std::span<const VisibleLightInfo> lights;
  std::span<const Host::Vec4> decalBoundingSpheres;
  std::span<const Host::Vec3> decalBoundingSizes;  ///< Along the world's axes.
  std::span<InclusiveRange> tileRanges;            ///< For each item its rows, then its columns in each row.
  int itemsPerTile;
  int rangesPerItem;
  Fixed2<Host::Mat4> worldToViews;
  Host::Vec4 centerOffset;                ///< Of the first view and of the second.
  Host::Vec2 tileScale;                   ///< Tiles in the screen's width and height, with the fraction.
  Fixed2<Host::Vec2> viewPlaneHalfSizes;  ///< At depth 1.
  glm::ivec2 tileCount;
  float near;
  bool isOrthographic;

  void Execute(int jobIndex) const;
};

}  // namespace Tessaroc::Rendering
