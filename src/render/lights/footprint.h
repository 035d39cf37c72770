#pragma once

#include <algorithm>

#include "render/data/float_to_int.h"
#include "render/lights/tiling_job.h"

namespace Tessaroc::Rendering::Tiling {

/// Collects the tiles of one convex shape. A row's columns are bounded by the shape's extreme points inside the row and
/// by its outline where that crosses the row's edges: Expand takes the first, and Sweep asks for the second.
/// Points are (x, y, depth) in view space.
class Footprint {
 public:
  Footprint(const TilingJob& job, int jobIndex)
      : m_job(job),
        m_view(jobIndex / job.itemsPerTile),
        m_ranges(job.tileRanges.subspan(jobIndex * job.rangesPerItem, job.rangesPerItem)),
        m_centerOffset(job.centerOffset[2 * m_view], job.centerOffset[2 * m_view + 1]),
        m_halfSizeInv(1.f / job.viewPlaneHalfSizes[m_view]) {
    std::ranges::fill(m_ranges, InclusiveRange::empty());
  }

  float Near() const { return m_job.near; }
  bool IsOrthographic() const { return m_job.isOrthographic; }

  /// `w` is 1 for a point and 0 for a direction.
  Host::Vec3 ToView(Host::Vec3 world, float w) const {
    return Host::Vec3(m_job.worldToViews[m_view] * Host::Vec4(world, w)) * Host::Vec3(1, 1, -1);
  }

  Host::Vec2 Project(Host::Vec3 point) const {
    return IsOrthographic() ? Host::Vec2(point) : Host::Vec2(point) / point.z;
  }

  /// A point above or below the screen widens the rows alone. One beside it widens its row up to that edge.
  void Expand(Host::Vec3 point) {
    const Host::Vec2 tile = ViewToTileSpace(point);
    const int row = ToInt(tile.y);
    Rows().Expand(static_cast<int16_t>(std::clamp(row, 0, m_job.tileCount.y - 1)));
    if (row >= 0 && row < m_job.tileCount.y) Columns(row).Expand(ColumnOf(tile.x));
  }

  /// Calls `outline(planeY, add)` for each edge between the rows found so far, and for the screen's top and bottom
  /// where they reach it. The edge's height is planeY, times the depth in perspective. `add` takes a point of the
  /// outline.
  template <class Outline>
  void Sweep(Outline outline) {
    const int rows = m_job.tileCount.y;
    const int first = Rows().start == 0 ? 0 : Rows().start + 1;
    const int last = Rows().end == rows - 1 ? rows : Rows().end;
    for (int edge = first; edge <= last; ++edge) {
      InclusiveRange columns;
      outline(EdgeHeight(edge), [&](Host::Vec3 point) {
        const float x = ViewToTileSpace(point).x;
        if (!std::isnan(x)) columns.Expand(ColumnOf(x));
      });
      if (edge > 0) Columns(edge - 1) = InclusiveRange::Merge(Columns(edge - 1), columns);
      if (edge < rows) Columns(edge) = InclusiveRange::Merge(Columns(edge), columns);
    }
  }

 private:
  InclusiveRange& Rows() { return m_ranges[0]; }
  InclusiveRange& Columns(int row) { return m_ranges[1 + row]; }

  Host::Vec2 ViewToTileSpace(Host::Vec3 point) const {
    return m_job.tileScale * (0.5f + (m_centerOffset + Project(point) * m_halfSizeInv) * 0.5f);
  }

  float EdgeHeight(int edge) const {
    return (2 * static_cast<float>(edge) / m_job.tileScale.y - 1 - m_centerOffset.y) / m_halfSizeInv.y;
  }

  /// A non-number counts as the last column.
  int16_t ColumnOf(float x) const {
    const auto last = static_cast<float>(m_job.tileCount.x - 1);
    return static_cast<int16_t>(x < last ? std::max(x, 0.f) : last);
  }

  const TilingJob& m_job;
  int m_view;
  std::span<InclusiveRange> m_ranges;
  Host::Vec2 m_centerOffset;
  Host::Vec2 m_halfSizeInv;
};

}  // namespace Tessaroc::Rendering::Tiling
