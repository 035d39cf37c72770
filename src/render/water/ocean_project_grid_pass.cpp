#include "render/water/ocean_project_grid_pass.h"

#include "host/scene/scene_object.h"
#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering::OceanProjectGridPass {

using glm::dmat4;
using glm::dvec2;
using glm::dvec3;
using glm::dvec4;

namespace {

constexpr double kAimDistance = 50;
constexpr float kGridEdgeBorder = 50;
constexpr dvec2 kQuad[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

/// The first row is negated, as a camera's view mirrors the world.
dmat4 LookAt(dvec3 position, dvec3 target, dvec3 upWhenVertical) {
  const dvec3 z = glm::normalize(position - target);
  const dvec3 across = glm::cross(dvec3(0, 1, 0), z);
  const dvec3 x = glm::normalize(glm::length(across) > 0 ? across : glm::cross(upWhenVertical, z));
  const auto row = [&](dvec3 axis) { return dvec4(axis, -glm::dot(axis, position)); };
  return glm::transpose(dmat4(row(-x), row(glm::cross(z, x)), row(z), dvec4(0, 0, 0, 1)));
}

/// The view of a camera that stays clear of the waves and always faces the water.
dmat4 AimProjector(const Host::Transform& camera, const Ocean& ocean) {
  const double level = ocean.level;
  const double clearance = std::max(0.f, ocean.waveMaxHeight) + ocean.fit;
  dvec3 position = camera.Position();
  position.y = position.y < level ? std::min(position.y, level - clearance) : std::max(position.y, level + clearance);
  const dvec3 ahead = position + dvec3(camera.Forward()) * kAimDistance;
  return LookAt(position, {ahead.x, level, ahead.z}, camera.Up());
}

/// Visits the corners of the part of a frustum that lies between two heights.
void ForEachPointInSlab(const dmat4& clipToWorld, double low, double high, auto visit) {
  std::array<dvec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const dvec4 corner = clipToWorld * dvec4(kQuad[i % 4] * 2.0 - 1.0, i < 4 ? -1 : 1, 1);
    corners[i] = corner / corner.w;
    if (corners[i].y >= low && corners[i].y <= high) visit(corners[i]);
  }
  const auto crossEdge = [&](dvec3 a, dvec3 b) {
    for (const double height : {high, low}) {
      const double t = (height - a.y) / (b.y - a.y);
      if (t > 0 && t <= 1) visit(a + t * (b - a));
    }
  };
  for (int i = 0; i < 4; ++i) {
    crossEdge(corners[i], corners[(i + 1) % 4]);
    crossEdge(corners[4 + i], corners[4 + (i + 1) % 4]);
    crossEdge(corners[i], corners[4 + i]);
  }
}

/// From the grid to the rectangle of the projector's screen that holds the visible water; without any, the identity.
dmat4 CreateRangeMatrix(const dmat4& cameraVP, const dmat4& projectorVP, const Ocean& ocean) {
  const double height = std::max(1.f, ocean.waveMaxHeight);
  dvec2 lowest(INFINITY);
  dvec2 highest(-INFINITY);
  ForEachPointInSlab(glm::inverse(cameraVP), ocean.level - height, ocean.level + height, [&](dvec3 point) {
    const dvec4 clip = projectorVP * dvec4(point.x, ocean.level, point.z, 1);
    lowest = glm::min(lowest, dvec2(clip) / clip.w);
    highest = glm::max(highest, dvec2(clip) / clip.w);
  });
  dmat4 range(1);
  if (lowest.x > highest.x) return range;
  range[0][0] = highest.x - lowest.x;
  range[1][1] = highest.y - lowest.y;
  range[3] = {lowest, 0, 1};
  return range;
}

/// Where the projector's ray through a corner meets the water. It stays homogeneous, and so can be interpolated.
dvec4 HProject(const dmat4& gridToWorld, dvec2 corner, double level) {
  const dvec4 a = gridToWorld * dvec4(corner, -1, 1);
  const dvec4 ab = gridToWorld * dvec4(corner, 1, 1) - a;
  return a + ab * ((a.w * level - a.y) / (ab.y - ab.w * level));
}

}  // namespace

Projection UpdateProjection(const Host::Camera& camera, const Ocean& ocean) {
  const dmat4 projection(camera.Projection());
  const dmat4 projectorVP = projection * AimProjector(camera.Owner(), ocean);
  const dmat4 range = CreateRangeMatrix(projection * dmat4(camera.WorldToCamera()), projectorVP, ocean);
  const dmat4 gridToWorld = glm::inverse(projectorVP) * range;
  dmat4 corners(1);
  for (int i = 0; i < 4; ++i) corners[i] = HProject(gridToWorld, kQuad[i], ocean.level);
  return {Host::Mat4(glm::transpose(corners)), Host::Mat4(glm::inverse(range) * projectorVP)};
}

void Add(RenderGraph& graph, const Host::Camera& camera, bool enabled, const Ocean& ocean) {
  if (!enabled) return;
  auto builder = graph.AddSetupPass<Projection>("Set Ocean Project Grid Values");
  builder.Data() = UpdateProjection(camera, ocean);
  builder.SetSetupFunc([](Projection& data, SetupGraphContext& context) {
    context.cmd.SetGlobalMatrix("_Interpolation", data.interpolation);
    context.cmd.SetGlobalMatrix("_ProjectVP", data.projectorVP);
    context.cmd.SetGlobalFloat("_GridEdgeBorder", kGridEdgeBorder);
  });
}

}  // namespace Tessaroc::Rendering::OceanProjectGridPass
