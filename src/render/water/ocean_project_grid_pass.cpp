/*
 * Fits a grid of water to what the camera sees and publishes the matrices for it. A projector
 * derived from the camera is aimed at the water, and the visible slab of water around the level is
 * measured in the projector's clip space, which gives a range matrix. UpdateProjection combines
 * both into the grid's corners on the water and a transform from the world to the grid. The work
 * is done in doubles and narrowed to floats when the result is copied out.
 */
#include "render/water/ocean_project_grid_pass.h"

#include "base/errors.h"
#include "host/scene/scene_object.h"
#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering::OceanProjectGridPass {

using glm::dmat4;
using glm::dvec3;
using glm::dvec4;

namespace {

constexpr double kAimDistance = 50;
constexpr float kGridEdgeBorder = 50;
constexpr dvec3 kUp(0, 1, 0);
constexpr dvec4 kQuad[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};
constexpr int kCornerCount = 8;
// The indices follow CubeCorner: four edges of the near face, four of the far face, then the four
// that join them.
constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// Enough for the 8 corners and for 12 edges that each cross 2 planes: 8 + 24 = 32.
constexpr int kPointListCount = 32;

/// Row r, column c.
double& At(dmat4& m, int r, int c) { return m[c][r]; }
// glm stores columns first, so the indices are swapped here.
double At(const dmat4& m, int r, int c) { return m[c][r]; }

/// The clip-space cube: the near face, then the far one.
dvec4 CubeCorner(int i) {
  // Stretches the unit square to the range from -1 to 1. Its w becomes 1 as well, but is not used.
  const dvec4 face = kQuad[i % 4] * 2.0 - 1.0;
  return {face.x, face.y, i < 4 ? -1 : 1, 1};
}

std::array<dvec3, kCornerCount> FrustumCorners(const Host::Camera& camera) {
  dmat4 worldToCamera;
  dmat4 projection;
  dmat4 viewProjection;
  dmat4 clipToWorld;
  CopyMatrix(worldToCamera, camera.WorldToCamera());
  CopyMatrix(projection, camera.Projection());
  MulMatrixByMatrix(viewProjection, projection, worldToCamera);
  Inverse(clipToWorld, viewProjection);
  std::array<dvec3, kCornerCount> corners;
  for (int i = 0; i < kCornerCount; ++i) {
    dvec4 p;
    MulVector4ByMatrix(p, CubeCorner(i), clipToWorld);
    // Unprojecting leaves a homogeneous point, which is in world space only after the division by
    // w.
    corners[i] = dvec3(p) / p.w;
  }
  return corners;
}

}  // namespace

void Add(RenderGraph& graph, const Host::Camera& camera, bool enabled, bool showInSceneWindow, float level,
         float waveMaxHeight, float fit) {
  if (!enabled) return;
  auto builder = graph.AddSetupPass<PassData>("Set Ocean Project Grid Values");
  // Only the camera's address is stored, so the camera must outlive the running of the setup
  // function.
  builder.Data() = {&camera, enabled, showInSceneWindow, level, waveMaxHeight, fit};
  builder.SetSetupFunc(SetupOceanProjectGridValues);
}

void SetupOceanProjectGridValues(PassData& passData, SetupGraphContext& context) { Setup(context.cmd, passData); }

void Setup(SetupCommandBuffer& cmd, const PassData& passData) {
  if (!passData.enabled) return;
  const Projection projection = UpdateProjection(passData);
  cmd.SetGlobalMatrix("_Interpolation", projection.interpolation);
  cmd.SetGlobalMatrix("_ProjectVP", projection.projectorVP);
  cmd.SetGlobalFloat("_GridEdgeBorder", kGridEdgeBorder);
}

Projection UpdateProjection(const PassData& passData) {
  const Host::Camera& camera = *passData.camera;
  const Projector projector = AimProjector(camera, passData);
  dmat4 projectorVP;
  MulMatrixByMatrix(projectorVP, projector.projection, projector.view);
  // The range must come before the corners, since it maps the grid's 0..1 onto the part of clip
  // space that holds water.
  const dmat4 range = CreateRangeMatrix(camera, projectorVP, passData);

  dmat4 inverse;
  dmat4 gridToWorld;
  Inverse(inverse, projectorVP);
  MulMatrixByMatrix(gridToWorld, inverse, range);
  dmat4 corners;
  Identity(corners);
  for (int i = 0; i < 4; ++i) {
    dvec4 corner;
    // The corner keeps its own w and is not divided by it, so a row is a homogeneous position.
    HProject(gridToWorld, kQuad[i], corner, passData.level);
    SetRow(i, corners, corner);
  }

  dmat4 worldToGrid;
  // Undoing the range after the projector takes world points to the grid's 0..1. This is the
  // matrix stored as projectorVP.
  Inverse(inverse, range);
  MulMatrixByMatrix(worldToGrid, inverse, projectorVP);
  Projection projection;
  CopyMatrix(projection.projectorVP, worldToGrid);
  CopyMatrix(projection.interpolation, corners);
  return projection;
}

Projector AimProjector(const Host::Camera& camera, const PassData& passData) {
  Projector projector;
  CopyMatrix(projector.projection, camera.Projection());
  dvec3 position;
  dvec3 forward;
  CopyVector3(position, camera.Owner().Position());
  CopyVector3(forward, camera.Owner().Forward());

  const double level = passData.level;
  // Keeps the projector off the waves on the camera's own side. At level 0, with waves of 2 and a
  // fit of 1, a camera at 1 is raised to 3, one at -1 is lowered to -3, and one at 10 stays.
  const double clearance = std::max(0.0, double{passData.waveMaxHeight}) + passData.fit;
  position.y = position.y < level ? std::min(position.y, level - clearance) : std::max(position.y, clearance + level);
  // The aim is on the water whatever the camera's pitch, as the height of its forward vector is
  // dropped.
  const dvec3 lookAt(position.x + forward.x * kAimDistance, level, position.z + forward.z * kAimDistance);
  // Straight down or up, the water's normal cannot tell the projector's sides: the camera's up can.
  dvec3 up = kUp;
  if (lookAt.x == position.x && lookAt.z == position.z) CopyVector3(up, camera.Owner().Up());
  projector.view = LookAt(position, lookAt, up);
  return projector;
}

dmat4 CreateRangeMatrix(const Host::Camera& camera, const dmat4& projectorVP, const PassData& passData) {
  dmat4 range;
  Identity(range);
  // The slab reaches at least one unit to each side of the level, so calm water still has some
  // thickness.
  const double height = std::max(1.0, double{passData.waveMaxHeight});
  const double level = passData.level;
  const std::array<dvec3, kCornerCount> corners = FrustumCorners(camera);

  // Room for one more, so that an overflow is caught rather than written past.
  std::array<dvec3, kPointListCount + 1> points{};
  int count = 0;
  for (const dvec3& corner : corners) {
    // Corners inside the slab are needed as well as crossings: an edge that ends within it may
    // cross only one plane, or neither.
    if (corner.y >= level - height && corner.y <= level + height) points[count++] = corner;
  }
  for (const auto& [i0, i1] : kEdges) {
    // A miss leaves the count alone, so the next hit takes the same slot.
    count += SegmentPlaneIntersection(corners[i0], corners[i1], kUp, level + height, points[count]);
    count += SegmentPlaneIntersection(corners[i0], corners[i1], kUp, level - height, points[count]);
  }
  if (count > kPointListCount) throw InvalidOperationError("Count can not be greater than poin list count");
  // The camera sees no water, and the identity leaves the projector's matrix as it is.
  if (count == 0) return range;

  glm::dvec2 lowest(INFINITY);
  glm::dvec2 highest(-INFINITY);
  for (int i = 0; i < count; ++i) {
    dvec4 p;
    // Points are moved vertically onto the level before projecting, because the grid lies on that
    // plane.
    MulVector4ByMatrix(p, {points[i].x, level, points[i].z, 1}, projectorVP);
    lowest = glm::min(lowest, glm::dvec2(p) / p.w);
    highest = glm::max(highest, glm::dvec2(p) / p.w);
  }
  // Scale and offset map 0..1 onto the bounds: from -0.5 to 1.5 gives a scale of 2 and an offset
  // of -0.5, so 0 goes to -0.5 and 1 to 1.5.
  At(range, 0, 0) = highest.x - lowest.x;
  At(range, 0, 3) = lowest.x;
  At(range, 1, 1) = highest.y - lowest.y;
  At(range, 1, 3) = lowest.y;
  return range;
}

// Finds where the line through one grid corner, from the near to the far side, meets the water.
void HProject(const dmat4& ivp, dvec4 corner, dvec4& result, double level) {
  dvec4 a;
  dvec4 b;
  dvec4 ab;
  corner.z = -1;
  MulVector4ByMatrix(a, corner, ivp);
  corner.z = 1;
  MulVector4ByMatrix(b, corner, ivp);
  Sub4(ab, b, a);
  // Solves (a.y + t * ab.y) / (a.w + t * ab.w) = level, so no division by w is needed first. With
  // heights 10 and -10, both w at 1 and level 0, t is 0.5. It is not limited to 0..1.
  const double t = (a.w * level - a.y) / (ab.y - ab.w * level);
  result = a + t * ab;
}

bool SegmentPlaneIntersection(const dvec3& a, const dvec3& b, const dvec3& n, double d, dvec3& q) {
  dvec3 ab;
  Sub3(ab, b, a);
  const double t = (d - Dot3(n, a)) / Dot3(n, ab);
  // An edge parallel to the plane divides by zero; the negated test rejects the resulting NaN as
  // well as infinities. The start is left out and the end counts.
  if (!(t > 0 && t <= 1)) return false;
  q = a + t * ab;
  return true;
}

dmat4 LookAt(const dvec3& position, const dvec3& target, const dvec3& up) {
  dvec3 z;
  dvec3 x;
  dvec3 y;
  // The z axis points backwards, so what lies ahead has a negative depth in view space.
  Sub3(z, position, target);
  Normalize3(z);
  Cross3(x, up, z);
  Normalize3(x);
  Cross3(y, z, x);
  dmat4 view;
  // In a left-handed world this cross product points left: looking along +z it is (-1, 0, 0).
  // Negating the row makes right positive.
  SetRow(0, view, {-x, Dot3(x, position)});
  SetRow(1, view, {y, -Dot3(y, position)});
  SetRow(2, view, {z, -Dot3(z, position)});
  SetRow(3, view, {0, 0, 0, 1});
  return view;
}

void Identity(dmat4& m) { m = dmat4(1); }

// The result is written entry by entry while the factors are still being read, so it must not be
// one of them.
void MulMatrixByMatrix(dmat4& des, const dmat4& m1, const dmat4& m2) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      At(des, r, c) = At(m1, r, 0) * At(m2, 0, c) + At(m1, r, 1) * At(m2, 1, c) + At(m1, r, 2) * At(m2, 2, c) +
                      At(m1, r, 3) * At(m2, 3, c);
    }
  }
}

void MulVector4ByMatrix(dvec4& des, const dvec4& src, const dmat4& m) {
  for (int r = 0; r < 4; ++r) {
    des[r] = At(m, r, 0) * src.x + At(m, r, 1) * src.y + At(m, r, 2) * src.z + At(m, r, 3) * src.w;
  }
}

// The matrix must be invertible, and the result must be a different object, as Adjoint reads the
// source while writing.
void Inverse(dmat4& des, const dmat4& m) {
  const double determinant = Determinant(m);
  Adjoint(des, m);
  for (int c = 0; c < 4; ++c) des[c] /= determinant;
}

void Adjoint(dmat4& des, const dmat4& m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The cofactor of (c, r): the rows other than c and the columns other than r.
      int rows[3];
      int columns[3];
      // For r = 0 and c = 1 this keeps rows 0, 2, 3 and columns 1, 2, 3, and the odd sum makes the
      // minor negative.
      for (int i = 0, j = 0, k = 0; i < 4; ++i) {
        if (i != c) rows[j++] = i;
        if (i != r) columns[k++] = i;
      }
      const double minor = Minor(m, rows[0], rows[1], rows[2], columns[0], columns[1], columns[2]);
      At(des, r, c) = (r + c) % 2 == 0 ? minor : -minor;
    }
  }
}

double Determinant(const dmat4& m) {
  // Expands along the first row, with alternating signs.
  return At(m, 0, 0) * Minor(m, 1, 2, 3, 1, 2, 3) - At(m, 0, 1) * Minor(m, 1, 2, 3, 0, 2, 3) +
         At(m, 0, 2) * Minor(m, 1, 2, 3, 0, 1, 3) - At(m, 0, 3) * Minor(m, 1, 2, 3, 0, 1, 2);
}

double Minor(const dmat4& m, int r0, int r1, int r2, int c0, int c1, int c2) {
  return At(m, r0, c0) * (At(m, r1, c1) * At(m, r2, c2) - At(m, r2, c1) * At(m, r1, c2)) -
         At(m, r0, c1) * (At(m, r1, c0) * At(m, r2, c2) - At(m, r2, c0) * At(m, r1, c2)) +
         At(m, r0, c2) * (At(m, r1, c0) * At(m, r2, c1) - At(m, r2, c0) * At(m, r1, c1));
}

void SetRow(int i, dmat4& m, const dvec4& v) {
  for (int c = 0; c < 4; ++c) At(m, i, c) = v[c];
}

void CopyMatrix(dmat4& des, const Host::Mat4& m) { des = dmat4(m); }
void CopyMatrix(Host::Mat4& des, const dmat4& m) { des = Host::Mat4(m); }
void CopyVector3(dvec3& des, Host::Vec3 v) { des = dvec3(v); }
void Sub3(dvec3& des, const dvec3& a, const dvec3& b) { des = a - b; }
void Sub4(dvec4& des, const dvec4& a, const dvec4& b) { des = a - b; }
double Dot3(const dvec3& a, const dvec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
void Cross3(dvec3& des, const dvec3& a, const dvec3& b) { des = glm::cross(a, b); }
// The vector must have some length. LookAt would break this with an up vector parallel to the
// view, which is why AimProjector switches to the camera's.
void Normalize3(dvec3& v) { v *= 1 / std::sqrt(Dot3(v, v)); }

}  // namespace Tessaroc::Rendering::OceanProjectGridPass
