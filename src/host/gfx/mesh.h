#pragma once

#include <vector>

#include "host/gfx/geometry.h"
#include "host/gfx/resource.h"
#include "host/scene/asset.h"

namespace Host {

struct Vertex {
  Vec3 position{0};
  Vec3 normal = kUp;
  Vec2 uv{0};
  Color color{1};
};

struct MeshData : Resource {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  ///< Three for each triangle.
};

/// Triangles. Derive from it for a data asset that generates them.
class Mesh : public DataAsset {
 public:
  /// A cube of side 1 about the origin.
  static std::unique_ptr<Mesh> Cube();
  /// A square of side 1 about the origin, facing up, of `cells` x `cells` quads. Its uv runs from 0 at -X, -Z to 1.
  static std::unique_ptr<Mesh> Grid(int cells);

  /// Also fits the bounds. Throws when an index names no vertex or a triangle is incomplete.
  void SetTriangles(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

  const MeshData& Data() const { return *m_data; }

  const Bounds& LocalBounds() const { return m_bounds; }
  /// For a mesh that its shader moves.
  void SetLocalBounds(const Bounds& bounds) { m_bounds = bounds; }

 private:
  Bounds m_bounds;
  Owned<MeshData> m_data;
};

}  // namespace Host
