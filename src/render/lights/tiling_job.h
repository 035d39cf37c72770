#pragma once

#include <array>
#include <optional>

#include "render/lights/culling_jobs.h"

namespace Tessaroc::Rendering {

/// Finds the tiles that one light or decal covers, erring on the side of too many. Column 0 is at the left and row 0 at
/// the bottom. Inside the job a view-space point is (x, y, depth). Each worker runs its own copy, since an item keeps
/// its working state in the record.
struct TilingJob {
  template <class T>
  using Pair = std::array<T, 2>;
  using Vec2 = Host::Vec2;
  using Vec3 = Host::Vec3;

  /// The corners of the cube [-1, 1]^3; bits 2, 1 and 0 of a corner's number set x, y and z.
  static constexpr std::array<Vec3, 8> k_CubePoints{
      {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}, {1, -1, -1}, {1, -1, 1}, {1, 1, -1}, {1, 1, 1}}};
  /// Four corners, each with its three neighbours: the cube's twelve edges.
  static constexpr std::array<std::array<int, 4>, 4> k_CubeLineIndices{
      {{0, 4, 2, 1}, {3, 7, 1, 2}, {5, 1, 7, 4}, {6, 2, 4, 7}}};

  std::span<const VisibleLightInfo> lights;
  std::span<const Host::Vec4> decalBoundingSpheres;
  std::span<const Vec3> decalBoundingSizes;  ///< Along the world's axes.
  std::span<InclusiveRange> tileRanges;      ///< For each item its rows, then its columns in each row.
  int itemsPerTile;
  int rangesPerItem;
  Fixed2<Host::Mat4> worldToViews;
  Host::Vec4 centerOffset;  ///< Of the first view in x and y, of the second in z and w.
  Vec2 tileScale;           ///< Tiles in the screen's width and height, with the fraction.
  Vec2 tileScaleInv;
  Fixed2<Vec2> viewPlaneHalfSizes;  ///< At depth 1, or of the view volume when orthographic.
  Fixed2<Vec2> viewPlaneHalfSizeInvs;
  glm::ivec2 tileCount;
  float near;
  bool isOrthographic;

  /// What a light keeps while it is tiled.
  struct LightValues {
    bool isSpot;
    Vec3 position;
    Vec3 direction;  ///< Of unit length.
    float cosHalfAngle;
    float coneHeight;
  };

  // The item being tiled.
  InclusiveRange m_TileYRange = {};
  int m_Offset = 0;
  int m_ViewIndex = 0;
  Vec2 m_CenterOffset = {};
  LightValues m_Light = {};

  /// Tiles item jobIndex % itemsPerTile of view jobIndex / itemsPerTile: first the lights, then the decals.
  void Execute(int jobIndex);

  // The footprint builders.
  void TileLight(int lightIndex);
  void TileLightOrthographic(int lightIndex);
  void TileDecal(int index);

  Vec2 ViewToTileSpace(Vec3 positionVS) const {
    const Vec2 onPlane = Vec2(positionVS) / positionVS.z * viewPlaneHalfSizeInvs[m_ViewIndex];
    return tileScale * (0.5f + (m_CenterOffset + onPlane) * 0.5f);
  }
  Vec2 ViewToTileSpaceOrthographic(Vec3 positionVS) const {
    const Vec2 onPlane = Vec2(positionVS) * viewPlaneHalfSizeInvs[m_ViewIndex];
    return tileScale * (0.5f + (m_CenterOffset + onPlane) * 0.5f);
  }
  /// Widens the rows by a point, and its row's columns when it lies on the grid.
  void ExpandY(Vec3 positionVS);
  void ExpandOrthographic(Vec3 positionVS);
  void ExpandRangeOrthographic(InclusiveRange& range, float xVS) const;

  /// Against the current light: inside its cone, or anywhere for a point light.
  bool SpherePointIsValid(Vec3 p) const;
  /// Against the current light: between its apex and the plane of its base.
  bool ConicPointIsValid(Vec3 p) const;

  // Outlines as a camera at the origin sees them. Two-component points are (across, depth). Where a point does not
  // exist its coordinates are non-numbers, which fail every later test.

  static float square(float x) { return x * x; }
  static float SqrMagnitude(Vec2 v) { return v.x * v.x + v.y * v.y; }
  /// The outermost points of a circle beyond the near plane, the positive side first. `clipRadius` is half its chord on
  /// that plane.
  static Pair<Vec2> GetSphereHorizon(Vec2 center, float radius, float near, float clipRadius);
  /// The leftmost and rightmost points of a sphere beyond the near plane, in the plane of height y * depth.
  static Pair<Vec3> GetSphereYPlaneHorizon(Vec3 center, float sphereRadius, float near, float clipRadius, float y);
  /// Where the lines of sight touch a circle seen along one axis, as coordinates along U and V.
  static Pair<Vec2> GetProjectedCircleHorizon(Vec2 center, float radius, Vec2 U, Vec2 V);
  /// The x of the points where x^2 / a^2 + y^2 / b^2 = 1 meets line.x * x + line.y * y + line.z = 0.
  static Vec2 IntersectEllipseLine(float a, float b, Vec3 line);
  /// Where a circle crosses the plane of depth `near`.
  static std::optional<Pair<Vec3>> GetCircleClipPoints(Vec3 center, Vec3 normal, float radius, float near);
  /// Where a circle crosses the plane of height y * depth.
  static std::optional<Pair<Vec3>> IntersectCircleYPlane(float y, Vec3 center, Vec3 normal, Vec3 U, Vec3 V,
                                                         float radius);
  /// The two sides of a cone's outline, from its vertex and of length `range`; zero when the camera lies inside the
  /// cone's angle.
  static Pair<Vec3> GetConeSideTangentPoints(Vec3 vertex, Vec3 axis, float cosHalfAngle, float circleRadius,
                                             float coneHeight, float range, Vec3 circleU, Vec3 circleV);
  /// The angles at which the direction d + r (u cos t + v sin t) turns back in this plane.
  static Pair<float> FindNearConicTangentTheta(Vec2 o, Vec2 d, float r, Vec2 u, Vec2 v);
  /// Where the cone's ray of angle theta meets the near plane.
  static Vec3 EvaluateNearConic(float near, Vec3 o, Vec3 d, float r, Vec3 u, Vec3 v, float theta);
  /// The angles at which the cone's section by the near plane has the height y.
  static Pair<float> FindNearConicYTheta(float near, Vec3 o, Vec3 d, float r, Vec3 u, Vec3 v, float y);

 private:
  InclusiveRange& Range(int index) { return tileRanges[m_Offset + index]; }
  int16_t ColumnOf(float tileX) const;
  float PlaneY(int boundary) const;
  LightValues ViewOf(const VisibleLightInfo& light) const;
  /// Widens the rows' columns by the points that `points(planeY, rowRange)` puts on each boundary between rows.
  template <class Points>
  void SweepRows(const Points& points);
  void ExpandRow(InclusiveRange& rowRange, Vec3 p) const;
  struct SpotCone;
  /// Nothing for a view in which the cone's outline cannot be trusted: the cone is then tiled as its sphere.
  std::optional<SpotCone> SpotConeOf(float range) const;
  bool IsDegenerate(const SpotCone& cone) const;
  static bool BaseOutlineIsDegenerate(const SpotCone& cone, int axis, Vec3 U, Vec3 V);
  void ExpandSpotSilhouette(const SpotCone& cone);
  void SweepSpotRows(const SpotCone& cone);
  /// Wraps a decal's points in their convex hull, and sweeps the hull's edges.
  void WrapAndSweep(std::span<const Vec2> points, int leftmost);
  struct OrthographicCone;
  OrthographicCone OrthographicConeOf(float range) const;
  void ExpandOrthographicBase(const OrthographicCone& cone);
  /// Widens a row by the base circle and the sides of the outline where they cross its edge.
  void ExpandOrthographicConeRow(const OrthographicCone& cone, float planeY, InclusiveRange& rowRange) const;
  /// Where the sides of a cone's outline touch its base, for a camera that is infinitely far away.
  Pair<Vec2> OrthographicConeSides(float baseRadius) const;
};

}  // namespace Tessaroc::Rendering
