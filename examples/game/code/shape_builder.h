#pragma once

#include "host/gfx/mesh.h"

namespace Game {

/// Collects the triangles of a generated shape. A face is front when its corners run clockwise as seen from outside.
class ShapeBuilder {
 public:
  /// A vertex without a normal gets one from SmoothNormals.
  uint32_t Add(Host::Vec3 position, Host::Vec2 uv, Host::Vec3 normal = Host::Vec3(0));
  Host::Vec3 Position(uint32_t index) const { return m_vertices.at(index).position; }

  /// The index that the next vertex gets.
  uint32_t Count() const { return static_cast<uint32_t>(m_vertices.size()); }

  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  /// Two triangles, a b c and a c d.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

  /// Gives each vertex that was added without a normal the mean of its faces' normals, weighted by their areas.
  void SmoothNormals();

  void Into(Host::Mesh& mesh) &&;

 private:
  std::vector<Host::Vertex> m_vertices;
  std::vector<uint32_t> m_indices;
};

}  // namespace Game
