#include "shape_meshes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/noise.hpp>

#include "base/errors.h"
#include "host/scene/fields.h"
#include "shape_builder.h"

namespace Game {
namespace {

using Host::Vec2;
using Host::Vec3;

constexpr float kTurn = glm::two_pi<float>();

void Require(bool holds, const char* what) {
  if (!holds) throw Tessaroc::ArgumentOutOfRangeError(what);
}

/// A side of a box about the origin: its centre, and two axes along it, each as long as the side.
void AddSide(ShapeBuilder& shape, Vec3 centre, Vec3 across, Vec3 up, float tile) {
  const Vec2 repeats(glm::length(across) / tile, glm::length(up) / tile);
  uint32_t corners[4];
  int i = 0;
  for (const Vec2 uv : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
    const Vec3 place = centre + across * (uv.x - 0.5f) + up * (uv.y - 0.5f);
    corners[i++] = shape.Add(place, uv * repeats, glm::normalize(centre));
  }
  shape.Quad(corners[0], corners[1], corners[2], corners[3]);
}

/// The normal of a stretch of a turned profile, in (outwards, up).
Vec2 ProfileNormal(Vec2 from, Vec2 to) {
  const Vec2 along = to - from;
  return glm::normalize(Vec2(along.y, -along.x));
}

}  // namespace

void ShapeMesh::OnValidate() {
  ShapeBuilder shape;
  Build(shape);
  std::move(shape).Into(*this);
}

void BoxMesh::Describe(Host::Fields& fields) { fields("size", size)("tile", tile); }

void BoxMesh::Build(ShapeBuilder& shape) const {
  Require(glm::all(glm::greaterThan(size, Vec3(0))) && tile > 0, "a box needs a positive size and tile");
  const Vec3 half = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (const float sign : {1.f, -1.f}) {
      Vec3 normal(0);
      normal[axis] = sign;
      const Vec3 up = axis == 1 ? Host::kForward : Host::kUp;
      const Vec3 across = glm::cross(normal, up);
      AddSide(shape, normal * half, across * size, up * size, tile);
    }
  }
}

void LatheMesh::Describe(Host::Fields& fields) { fields("profile", profile)("segments", segments)("smooth", smooth); }

void LatheMesh::Build(ShapeBuilder& shape) const {
  Require(profile.size() >= 2 && segments >= 3, "a lathe needs two profile points and three segments");
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    Require(profile[k] != profile[k + 1], "two profile points in a row are equal");
  }
  const auto normalAt = [&](size_t point, size_t stretch) {
    const Vec2 own = ProfileNormal(profile[stretch], profile[stretch + 1]);
    if (!smooth) return own;
    const Vec2 before = point > 0 ? ProfileNormal(profile[point - 1], profile[point]) : own;
    const Vec2 after = point + 1 < profile.size() ? ProfileNormal(profile[point], profile[point + 1]) : own;
    return glm::normalize(before + after);
  };
  const float top = profile.back().y, bottom = profile.front().y;
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    uint32_t first[2];
    for (int end = 0; end < 2; ++end) {
      const Vec2 point = profile[k + end];
      const Vec2 normal = normalAt(k + end, k);
      first[end] = shape.Count();
      for (int j = 0; j <= segments; ++j) {
        const float angle = kTurn * j / segments;
        const Vec3 out(std::cos(angle), 0, std::sin(angle));
        const Vec2 uv(float(j) / segments, top > bottom ? (point.y - bottom) / (top - bottom) : 0);
        shape.Add(out * point.x + Host::kUp * point.y, uv, out * normal.x + Host::kUp * normal.y);
      }
    }
    for (int j = 0; j < segments; ++j) {
      const uint32_t low = first[0] + j, high = first[1] + j;
      shape.Quad(low, high, high + 1, low + 1);
    }
  }
}

void IslandMesh::Describe(Host::Fields& fields) {
  fields("radius", radius)("height", height)("roughness", roughness)("seed", seed)("rings", rings);
  fields("segments", segments)("from", from)("below", below);
}

// The ground reaches this far beyond the shore, under the water.
constexpr float kReach = 1.4f;

float IslandMesh::ShoreAt(float angle) const {
  const Vec2 around(std::cos(angle), std::sin(angle));
  return radius * (1 + roughness * 0.8f * glm::perlin(around * 1.3f + Vec2(seed * 17.31f, seed * -9.77f)));
}

Vec3 IslandMesh::GroundAt(int ring, int segment) const {
  const float angle = kTurn * segment / segments;
  const float shore = ShoreAt(angle);
  const Vec2 flat = Vec2(std::cos(angle), std::sin(angle)) * shore * kReach * float(ring) / float(rings);
  // A dome, roughened by hills, on a gentle cone that meets the water at the shore and sinks beyond it.
  const float t = glm::length(flat) / shore;
  const float dome = std::pow(std::max(1 - t * t, 0.f), 1.3f);
  const float hills = 1 + roughness * glm::perlin(flat / radius * 2.5f - Vec2(seed * 17.31f, seed * -9.77f));
  const float cone = t < 1 ? 0.35f * (1 - t) : 0.f;
  const float sunk = 0.5f * glm::smoothstep(0.8f, kReach, t);
  return Vec3(flat.x, height * (dome * hills + cone - sunk), flat.y);
}

void IslandMesh::Build(ShapeBuilder& shape) const {
  Require(radius > 0 && rings >= 2 && segments >= 3, "an island needs a radius, two rings and three segments");
  const auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    const float middle = (shape.Position(a).y + shape.Position(b).y + shape.Position(c).y) / 3;
    if ((!from || middle >= *from) && (!below || middle < *below)) shape.Triangle(a, b, c);
  };
  const auto add = [&](Vec3 at) { return shape.Add(at, Vec2(at.x, at.z) / 4.f); };
  const uint32_t centre = add(GroundAt(0, 0));
  for (int ring = 1; ring <= rings; ++ring) {
    for (int j = 0; j < segments; ++j) add(GroundAt(ring, j));
  }
  const auto at = [&](int ring, int j) { return centre + 1 + (ring - 1) * segments + j % segments; };
  for (int j = 0; j < segments; ++j) triangle(centre, at(1, j + 1), at(1, j));
  for (int ring = 1; ring < rings; ++ring) {
    for (int j = 0; j < segments; ++j) {
      triangle(at(ring, j), at(ring, j + 1), at(ring + 1, j + 1));
      triangle(at(ring, j), at(ring + 1, j + 1), at(ring + 1, j));
    }
  }
}

void HullMesh::Describe(Host::Fields& fields) {
  fields("length", length)("beam", beam)("depth", depth)("sheer", sheer)("sections", sections)("sides", sides);
  fields("skin", skin)("deck", deck);
}

void HullMesh::Build(ShapeBuilder& shape) const {
  Require(length > 0 && beam > 0 && depth > 0 && sections >= 2 && sides >= 3, "a hull needs sizes and sections");
  if (skin) AddSkin(shape);
  if (deck) AddDeck(shape);
}

float HullMesh::DeckHeight(float along) const { return sheer * along * along; }

Vec3 HullMesh::Point(int section, int side) const {
  const float pi = glm::pi<float>();
  // From the stern (0) to the bow (1): the bow comes to a point, the stern is cut square.
  const float s = float(section) / sections;
  const float halfBeam = beam * 0.5f * std::min(1.f, 1.2f * std::sin(pi * (0.15f + 0.85f * s)));
  const float keel = depth * (0.55f + 0.45f * std::sin(pi * s));
  const float around = pi * (float(side) / (sides - 1) - 0.5f);  // From port round the keel to starboard.
  const float y = DeckHeight(s) - (DeckHeight(s) + keel) * std::pow(std::max(std::cos(around), 0.f), 0.6f);
  return Vec3(halfBeam * std::sin(around), y, length * (s - 0.5f));
}

void HullMesh::AddSkin(ShapeBuilder& shape) const {
  const uint32_t first = shape.Count();
  const auto skin = [&](int section, int side) { return first + uint32_t(section * sides + side); };
  for (int section = 0; section <= sections; ++section) {
    for (int side = 0; side < sides; ++side) {
      shape.Add(Point(section, side), Vec2(float(side) / (sides - 1), float(section) / sections));
    }
  }
  for (int section = 0; section < sections; ++section) {
    for (int side = 0; side + 1 < sides; ++side) {
      shape.Quad(skin(section, side), skin(section, side + 1), skin(section + 1, side + 1), skin(section + 1, side));
    }
  }
  const Vec3 back = -Host::kForward;
  const uint32_t transomCentre = shape.Add(Vec3(0, DeckHeight(0), -length * 0.5f), Vec2(0.5f, 0), back);
  uint32_t previous = shape.Add(Point(0, 0), Vec2(0), back);
  for (int side = 1; side < sides; ++side) {
    const uint32_t next = shape.Add(Point(0, side), Vec2(float(side) / (sides - 1), 0), back);
    shape.Triangle(transomCentre, next, previous);
    previous = next;
  }
}

void HullMesh::AddDeck(ShapeBuilder& shape) const {
  const auto flat = [&](Vec3 at, Vec3 normal) { return shape.Add(at, Vec2(at.x, at.z), normal); };
  for (int section = 0; section < sections; ++section) {
    const Vec3 port = Point(section, 0), starboard = Point(section, sides - 1);
    const Vec3 nextPort = Point(section + 1, 0), nextStarboard = Point(section + 1, sides - 1);
    const Vec3 up = glm::normalize(glm::cross(nextPort - port, starboard - port));
    shape.Quad(flat(port, up), flat(nextPort, up), flat(nextStarboard, up), flat(starboard, up));
  }
}

void GridMesh::Describe(Host::Fields& fields) { fields("cells", cells); }

void GridMesh::OnValidate() {
  const std::unique_ptr<Host::Mesh> grid = Host::Mesh::Grid(cells);
  SetTriangles(grid->Data().vertices, grid->Data().indices);
}

}  // namespace Game
