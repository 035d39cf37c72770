#include "shape_builder.h"

namespace Game {

using Host::Vec3;

uint32_t ShapeBuilder::Add(Vec3 position, Host::Vec2 uv, Vec3 normal) {
  m_vertices.push_back({position, normal, uv});
  return static_cast<uint32_t>(m_vertices.size() - 1);
}

void ShapeBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) { m_indices.insert(m_indices.end(), {a, b, c}); }

void ShapeBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void ShapeBuilder::SmoothNormals() {
  std::vector<bool> open(m_vertices.size());
  for (size_t i = 0; i < m_vertices.size(); ++i) open[i] = m_vertices[i].normal == Vec3(0);
  for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
    const uint32_t* corner = &m_indices[i];
    const Vec3 a = m_vertices[corner[0]].position;
    // Its length is twice the triangle's area.
    const Vec3 face = glm::cross(m_vertices[corner[1]].position - a, m_vertices[corner[2]].position - a);
    for (int k = 0; k < 3; ++k) {
      if (open[corner[k]]) m_vertices[corner[k]].normal += face;
    }
  }
  for (size_t i = 0; i < m_vertices.size(); ++i) {
    Vec3& normal = m_vertices[i].normal;
    if (open[i]) normal = glm::length(normal) > 0 ? glm::normalize(normal) : Host::kUp;
  }
}

void ShapeBuilder::Into(Host::Mesh& mesh) && {
  SmoothNormals();
  mesh.SetTriangles(std::move(m_vertices), std::move(m_indices));
}

}  // namespace Game
