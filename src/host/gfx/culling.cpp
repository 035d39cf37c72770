/*
 * Tests the enabled renderers, lights and probes against a camera's frustum and keeps those that
 * pass in flat lists. Cull empties the previous results, then stores the parameters and the
 * frustum that its three passes read. Shadow casters and per-object index lists are worked out
 * only when asked for, then reused until they are cleared. Casters are gathered for the whole
 * scene, narrowed for one light in CastersOf and narrowed again by the draw settings in
 * FindShadowCasters. A light's entries are indices into the shared caster list, so that list must
 * not change while they are known.
 */
#include "host/gfx/culling.h"

#include "host/scene/scene_object.h"

namespace Host {
namespace {

bool InMask(const Component& component, uint32_t mask) { return mask >> component.Owner().Layer() & 1; }

// WorldBounds and the VisibleRenderer constructor follow the mesh and material unchecked, so this
// test has to come before them.
bool CanDraw(const MeshRenderer& renderer, uint32_t mask) {
  return InMask(renderer, mask) && renderer.mesh && renderer.material;
}

Bounds WorldBounds(const MeshRenderer& renderer) {
  return renderer.mesh->LocalBounds().Transformed(renderer.Owner().LocalToWorld());
}

float DistanceToPlane(Vec4 plane, Vec3 point) { return glm::dot(Vec3(plane), point) + plane.w; }

/// The furthest that a light's sphere or cone reaches to the inner side of a plane.
float Reach(const VisibleLight& light, Vec4 plane) {
  const float apex = DistanceToPlane(plane, light.localToWorld[3]);
  if (light.type != LightType::Spot) return apex + light.range;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
  // the clamp.
  const float toAxis = std::acos(std::clamp(glm::dot(Vec3(plane), Vec3(light.localToWorld[2])), -1.f, 1.f));
  // The cone's best direction is the one nearest the plane's normal, at most half the spot angle
  // off the axis. With the apex 5 outside, range 10, a 60 degree cone and an axis 90 degrees from
  // the normal, 60 degrees remain: -5 + 10 * 0.5 = 0, which just touches. The outer max covers
  // cones that point away, whose furthest point is the apex itself.
  return apex + light.range * std::max(std::cos(std::max(toAxis - glm::radians(light.spotAngle) / 2, 0.f)), 0.f);
}

Rect ScreenRectOf(const VisibleLight& light, const CullingParameters& camera) {
  const Vec3 center = TransformPoint(camera.view, light.localToWorld[3]);
  // View space looks down negative z, so this is the depth of the sphere's nearest point. Past
  // this line all eight corners lie at or beyond the near plane, which keeps clip.w positive for a
  // perspective divide.
  if (-center.z - light.range < camera.nearClip) return {0, 0, 1, 1};
  // Starts inside out, so that the first corner sets both ends.
  Vec2 low(1);
  Vec2 high(0);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 side(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
    const Vec4 clip = camera.projection * Vec4(center + side * light.range, 1);
    const Vec2 share = glm::clamp(Vec2(clip) / clip.w * 0.5f + 0.5f, 0.f, 1.f);
    low = glm::min(low, share);
    high = glm::max(high, share);
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// A spot light counts as its full sphere here, so a box beside the cone but within range passes
// too.
bool Lights(const VisibleLight& light, const Bounds& box) {
  return light.type == LightType::Directional || box.DistanceTo(light.localToWorld[3]) <= light.range;
}

/// Whether a box, swept along `direction` for ever, can touch the frustum.
bool SweepTouches(const Frustum& frustum, const Bounds& box, Vec3 direction) {
  // A plane rejects the box only if the box lies wholly outside it and the sweep doesn't head
  // inwards. Planes are tested one by one, so a box that misses near an edge of the frustum can
  // still pass.
  return std::ranges::all_of(frustum.planes, [&](Vec4 plane) {
    return glm::dot(Vec3(plane), direction) > 0 ||
           DistanceToPlane(plane, box.center) >= -glm::dot(glm::abs(Vec3(plane)), box.extents);
  });
}

bool SweepTouches(Vec4 sphere, const Bounds& box, Vec3 direction) {
  const Vec3 toSphere = Vec3(sphere) - box.center;
  // The shortest way from the sphere's centre to the ray. The max stops the ray at the box, so a
  // sphere behind it is measured from the box's centre. For a box at the origin, direction (0, 0,
  // 1) and a sphere at (3, 0, 10), this leaves (3, 0, 0).
  const Vec3 offAxis = toSphere - direction * std::max(glm::dot(toSphere, direction), 0.f);
  return glm::length(offAxis) <= sphere.w + glm::length(box.extents);
}

}  // namespace

VisibleRenderer::VisibleRenderer(const MeshRenderer& source, const Bounds& worldBounds, float cameraDistance)
    : renderer(&source),
      material(&source.material->Data()),
      bounds(worldBounds),
      distance(cameraDistance),
      layerBit(1u << source.Owner().Layer()),
      renderingLayerMask(source.renderingLayerMask),
      sortingOrder(source.sortingOrder) {}

void CullingResults::Cull(const CullingParameters& parameters) {
  Clear();
  m_parameters = parameters;
  m_frustum = Frustum::Of(parameters.projection * parameters.view);
  CullRenderers();
  CullLights();
  CullProbes();
}

void CullingResults::Clear() {
  m_renderers.clear();
  m_casters.clear();
  // Only the flag is reset; CastersOf empties the bounds and the list when the light is next asked
  // about.
  for (LightCasters& light : m_lightCasters) light.known = false;
  m_lights.clear();
  m_probes.clear();
  m_lightIndexMap.clear();
  m_indices.clear();
  m_indexRanges.clear();
}

void CullingResults::CullRenderers() {
  for (const MeshRenderer* renderer : MeshRenderer::AllEnabled()) {
    if (!CanDraw(*renderer, m_parameters.cullingMask)) continue;
    const Bounds bounds = WorldBounds(*renderer);
    if (!m_frustum.Touches(bounds)) continue;
    // Plane 4 is the near plane, so an orthographic distance counts from there and is negative for
    // a centre in front of it.
    const float distance = m_parameters.orthographic ? DistanceToPlane(m_frustum.planes[4], bounds.center)
                                                     : glm::distance(bounds.center, m_parameters.position);
    m_renderers.emplace_back(*renderer, bounds, distance);
  }
}

void CullingResults::CullLights() {
  // The outer loop over types is what puts directional lights first, and a type not named here is
  // left out.
  for (const LightType type : {LightType::Directional, LightType::Spot, LightType::Point}) {
    for (Light* light : Light::AllEnabled()) {
      if (light->type != type || light->baking.type == BakeType::Baked) continue;
      // Built with a scale of 1 so that the axes stay unit length, which Reach and the shadow
      // sweeps count on.
      const Mat4 place = ComposeMatrix(light->Owner().Position(), light->Owner().Rotation(), Vec3(1));
      VisibleLight visible{light, type, light->FinalColor(), {0, 0, 1, 1}, place, light->range, light->spotAngle};
      const bool local = type != LightType::Directional;
      const auto reaches = [&](Vec4 plane) { return Reach(visible, plane) >= 0; };
      if (local && !(light->range > 0 && std::ranges::all_of(m_frustum.planes, reaches))) continue;
      if (local) visible.screenRect = ScreenRectOf(visible, m_parameters);
      // Negating a plane swaps its sides, so this asks whether the light also reaches out past the
      // near plane. Directional lights have no extent and count as crossing both planes.
      visible.intersectsNearPlane = !local || reaches(-m_frustum.planes[4]);
      visible.intersectsFarPlane = !local || reaches(-m_frustum.planes[5]);
      m_lightIndexMap.push_back(static_cast<int>(m_lights.size()));
      m_lights.push_back(visible);
    }
  }
}

void CullingResults::CullProbes() {
  for (const ReflectionProbe* probe : ReflectionProbe::AllEnabled()) {
    // The abs lets a negative size give the same box as a positive one.
    const Bounds bounds{probe->Owner().Position() + probe->offset, glm::abs(probe->size) * 0.5f};
    if (!m_frustum.Touches(bounds)) continue;
    m_probes.push_back({probe->Id(), probe->texture, bounds, probe->Owner().LocalToWorld(), probe->blendDistance,
                        probe->importance, probe->boxProjection});
  }
}

std::span<const VisibleRenderer> CullingResults::AllCasters() const {
  if (!m_casters.empty()) return m_casters;
  for (const MeshRenderer* renderer : MeshRenderer::AllEnabled()) {
    if (!renderer->castShadows || !CanDraw(*renderer, m_parameters.cullingMask)) continue;
    // The distance is left at 0, so casters can't be sorted by depth as the visible renderers can.
    m_casters.emplace_back(*renderer, WorldBounds(*renderer), 0);
  }
  return m_casters;
}

const CullingResults::LightCasters& CullingResults::CastersOf(int lightIndex) const {
  if (lightIndex < 0 || lightIndex >= std::ssize(m_lights)) throw Tessaroc::ArgumentOutOfRangeError("no such light");
  // Grows but doesn't shrink, so entries past the current light count may remain from an earlier
  // cull.
  if (m_lightCasters.size() < m_lights.size()) m_lightCasters.resize(m_lights.size());
  LightCasters& found = m_lightCasters[lightIndex];
  if (std::exchange(found.known, true)) return found;
  found.bounds.reset();
  found.casters.clear();

  const VisibleLight& light = m_lights[lightIndex];
  Frustum receivers = m_frustum;
  // Pulls the far plane in to the shadow distance. With a far clip of 1000 and a shadow distance
  // of 150 it moves 850 towards the camera; a shadow distance beyond the far clip changes nothing.
  receivers.planes[5].w -= std::max(m_parameters.farClip - m_parameters.shadowDistance, 0.f);
  const uint32_t mask = light.light ? light.light->cullingMask : UINT32_MAX;
  const std::span<const VisibleRenderer> all = AllCasters();
  for (uint32_t i = 0; i < all.size(); ++i) {
    const Bounds& bounds = all[i].bounds;
    if (!(all[i].layerBit & mask)) continue;
    // A directional caster counts if its shadow can sweep into the shortened frustum. Other lights
    // need the caster within range and their own sphere touching that frustum.
    const bool casts = light.type == LightType::Directional
                           ? SweepTouches(receivers, bounds, light.localToWorld[2])
                           : Host::Lights(light, bounds) && receivers.Touches(light.localToWorld[3], light.range);
    if (!casts) continue;
    found.casters.push_back(i);
    found.bounds = found.bounds ? found.bounds->Merged(bounds) : bounds;
  }
  return found;
}

std::optional<Bounds> CullingResults::ShadowCasterBounds(int lightIndex) const { return CastersOf(lightIndex).bounds; }

void CullingResults::FindShadowCasters(const ShadowDrawSettings& settings,
                                       std::vector<VisibleRenderer>& casters) const {
  // Comes first because it checks the index and fills m_casters, both of which the lines below
  // rely on.
  const LightCasters& found = CastersOf(settings.lightIndex);
  const VisibleLight& light = m_lights[settings.lightIndex];
  const bool testsLayers = settings.useRenderingLayerMask && light.light;
  const bool testsSphere = light.type == LightType::Directional && settings.cullingSphere.w > 0;
  for (const uint32_t index : found.casters) {
    const VisibleRenderer& caster = m_casters[index];
    const MeshRenderer& renderer = *caster.renderer;
    // Dynamic skips static renderers and Static skips the others; All equals neither, so it skips
    // none.
    if (settings.casters == (renderer.isStatic ? ShadowCasters::Dynamic : ShadowCasters::Static)) continue;
    if (testsLayers && !(light.light->renderingLayerMask & renderer.renderingLayerMask)) continue;
    if (testsSphere && !SweepTouches(settings.cullingSphere, caster.bounds, light.localToWorld[2])) continue;
    casters.push_back(caster);
  }
}

// The caller may write through the span, so the ranges are dropped to make LightAndProbeIndices
// build again. Ask for the span anew before each change: writes through an old one don't reach
// lists already built.
std::span<int> CullingResults::LightIndexMap() {
  m_indexRanges.clear();
  return m_lightIndexMap;
}

std::span<const int> CullingResults::LightAndProbeIndices() {
  if (!m_indexRanges.empty()) return m_indices;
  m_indices.clear();
  for (const VisibleRenderer& visible : m_renderers) {
    const size_t start = m_indices.size();
    for (size_t i = 0; i < m_lights.size(); ++i) {
      const bool inMask = !m_lights[i].light || InMask(*visible.renderer, m_lights[i].light->cullingMask);
      if (m_lightIndexMap[i] >= 0 && inMask && Host::Lights(m_lights[i], visible.bounds)) {
        m_indices.push_back(m_lightIndexMap[i]);
      }
    }
    const size_t firstProbe = m_indices.size();
    for (size_t i = 0; i < m_probes.size(); ++i) {
      // Growing the probe's box by the renderer's extents turns the overlap of two boxes into a
      // test of one point: the renderer's centre lies inside, at distance 0, exactly when they
      // touch.
      const Bounds reach{m_probes[i].bounds.center, m_probes[i].bounds.extents + visible.bounds.extents};
      if (reach.DistanceTo(visible.bounds.center) == 0) m_indices.push_back(static_cast<int>(i));
    }
    // A first renderer with two lights and one probe gets (0, 2, 1, 0), and the next one starts at
    // 3. Renderers that nothing reaches get an entry too, which keeps ranges and renderers in
    // step.
    m_indexRanges.emplace_back(start, firstProbe - start, m_indices.size() - firstProbe, 0);
  }
  return m_indices;
}

}  // namespace Host
