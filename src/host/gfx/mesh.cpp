/*
 * Builds triangle meshes and takes in their data. Cube and Grid generate vertices and indices and
 * pass them to SetTriangles, which checks them, fits the bounds and drops the old device object.
 */
#include "host/gfx/mesh.h"

namespace Host {

std::unique_ptr<Mesh> Mesh::Cube() {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  // Each face has four vertices of its own, as normals and uvs differ between faces: 24 vertices
  // and 36 indices in all.
  for (const Vec3 normal : {kRight, -kRight, kUp, -kUp, kForward, -kForward}) {
    // The cross product below needs an `up` that is not parallel to the normal.
    const Vec3 up = normal.y == 0 ? kUp : kForward;
    const Vec3 right = glm::cross(normal, up);
    // Comes before the face's vertices are added, while the size is still the index of its first
    // corner.
    for (const uint32_t corner : {0, 1, 2, 0, 2, 3}) indices.push_back(vertices.size() + corner);
    for (const Vec2 uv : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
      vertices.push_back({normal * 0.5f + right * (uv.x - 0.5f) + up * (uv.y - 0.5f), normal, uv});
    }
  }
  auto mesh = std::make_unique<Mesh>();
  mesh->SetTriangles(std::move(vertices), std::move(indices));
  return mesh;
}

std::unique_ptr<Mesh> Mesh::Grid(int cells) {
  if (cells < 1) throw Tessaroc::ArgumentError("a grid needs at least one cell");
  // Vertices along one side, one more than cells: 2 cells give 3 x 3 vertices and 24 indices.
  const auto side = static_cast<uint32_t>(cells) + 1;
  std::vector<Vertex> vertices;
  vertices.reserve(side * side);
  for (uint32_t row = 0; row < side; ++row) {
    for (uint32_t column = 0; column < side; ++column) {
      const Vec2 uv = Vec2(column, row) / static_cast<float>(cells);
      vertices.push_back({{uv.x - 0.5f, 0, uv.y - 0.5f}, kUp, uv});
    }
  }
  std::vector<uint32_t> indices;
  indices.reserve(6 * cells * cells);
  for (uint32_t row = 0; row < side - 1; ++row) {
    for (uint32_t column = 0; column < side - 1; ++column) {
      const uint32_t corner = row * side + column;
      // Same winding as in Cube: the cross product of a triangle's first two edges points along
      // the normal. With 2 cells, the quad at row 0, column 1 gives 1, 4, 5 and 1, 5, 2.
      for (const uint32_t i : {corner, corner + side, corner + side + 1, corner, corner + side + 1, corner + 1}) {
        indices.push_back(i);
      }
    }
  }
  auto mesh = std::make_unique<Mesh>();
  mesh->SetTriangles(std::move(vertices), std::move(indices));
  return mesh;
}

void Mesh::SetTriangles(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
  // Checked before anything is changed, so a throw leaves the mesh as it was.
  if (indices.size() % 3 != 0 || std::ranges::any_of(indices, [&](uint32_t i) { return i >= vertices.size(); })) {
    throw Tessaroc::ArgumentError("the indices do not form triangles of these vertices");
  }
  // Starts at a vertex, not at zero, or the box of a mesh away from the origin would stretch to
  // it.
  Vec3 low = vertices.empty() ? Vec3(0) : vertices[0].position;
  Vec3 high = low;
  for (const Vertex& vertex : vertices) {
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
  }
  // Overwrites what SetLocalBounds set, so call that afterwards.
  m_bounds = Bounds::Between(low, high);
  m_data->vertices = std::move(vertices);
  m_data->indices = std::move(indices);
  // Device::Prepare keeps an object that exists; without the reset the old triangles would still
  // be drawn.
  m_data->onDevice.reset();
}

}  // namespace Host
