#pragma once

#include <glm/mat4x4.hpp>

#include "host/gfx/camera.h"
#include "render/graph/pass.h"

namespace Tessaroc::Rendering {

class RenderGraph;

/// Publishes how a unit grid is cast onto the water plane so that it covers the water in a camera's view. The maths
/// runs in doubles; a matrix multiplies column vectors.
namespace OceanProjectGridPass {

struct PassData {
  Host::Ref<const Host::Camera> camera;
  bool enabled;
  bool showInSceneWindow;  ///< Carried along; nothing reads it.
  float level;
  float waveMaxHeight;  ///< Above and below the level.
  float fit;            ///< From the waves to the projector.
};

struct Projection {
  Host::Mat4 interpolation;  ///< Its rows are the homogeneous places of the corners (0, 0), (1, 0), (1, 1) and (0, 1).
  Host::Mat4 projectorVP;    ///< From the world to the grid.
};

/// A camera that looks like the real one, from outside the waves, at the water ahead.
struct Projector {
  glm::dmat4 projection;
  glm::dmat4 view;
};

/// Records nothing unless `enabled`.
void Add(RenderGraph& graph, const Host::Camera& camera, bool enabled, bool showInSceneWindow, float level,
         float waveMaxHeight, float fit);
void SetupOceanProjectGridValues(PassData& passData, SetupGraphContext& context);
/// Publishes "_Interpolation", "_ProjectVP" and "_GridEdgeBorder", when the data is enabled.
void Setup(SetupCommandBuffer& cmd, const PassData& passData);

Projection UpdateProjection(const PassData& passData);
Projector AimProjector(const Host::Camera& camera, const PassData& passData);
/// From the grid to the rectangle of the projector's screen that holds the visible water; without any, the identity.
glm::dmat4 CreateRangeMatrix(const Host::Camera& camera, const glm::dmat4& projectorVP, const PassData& passData);
/// Where the ray through a grid corner meets the water, still homogeneous so that it can be interpolated.
void HProject(const glm::dmat4& ivp, glm::dvec4 corner, glm::dvec4& result, double level);
/// Whether the segment from `a` to `b` meets the plane of points p with n . p = d after `a` and up to `b`; the point
/// goes to `q`, which is otherwise left alone.
bool SegmentPlaneIntersection(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& n, double d, glm::dvec3& q);
/// A view from `position` towards `target`, its first row negated. Not a number when `up` is along the view.
glm::dmat4 LookAt(const glm::dvec3& position, const glm::dvec3& target, const glm::dvec3& up);

void Identity(glm::dmat4& m);
/// des = m1 x m2.
void MulMatrixByMatrix(glm::dmat4& des, const glm::dmat4& m1, const glm::dmat4& m2);
/// des = m x src.
void MulVector4ByMatrix(glm::dvec4& des, const glm::dvec4& src, const glm::dmat4& m);
/// By the adjoint and the determinant, which is not checked for 0.
void Inverse(glm::dmat4& des, const glm::dmat4& m);
void Adjoint(glm::dmat4& des, const glm::dmat4& m);
double Determinant(const glm::dmat4& m);
double Minor(const glm::dmat4& m, int r0, int r1, int r2, int c0, int c1, int c2);
void SetRow(int i, glm::dmat4& m, const glm::dvec4& v);
void CopyMatrix(glm::dmat4& des, const Host::Mat4& m);
void CopyMatrix(Host::Mat4& des, const glm::dmat4& m);
void CopyVector3(glm::dvec3& des, Host::Vec3 v);
void Sub3(glm::dvec3& des, const glm::dvec3& a, const glm::dvec3& b);
void Sub4(glm::dvec4& des, const glm::dvec4& a, const glm::dvec4& b);
double Dot3(const glm::dvec3& a, const glm::dvec3& b);
void Cross3(glm::dvec3& des, const glm::dvec3& a, const glm::dvec3& b);
/// Not a number for the zero vector.
void Normalize3(glm::dvec3& v);

}  // namespace OceanProjectGridPass
}  // namespace Tessaroc::Rendering
