/*
 * Builds the view and projection with which a spot light, or one cascade of a directional light,
 * renders its shadow map. Both entry points look the light up first, so a bad index throws, while
 * an unsuitable light gives nullopt. The directional path takes a stretch of the shadow distance,
 * wraps it in a sphere, snaps that sphere to the texel grid in light space and then pulls the near
 * plane back to the casters.
 */
#include "host/gfx/shadow_views.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "base/errors.h"

namespace Host {
namespace {

const VisibleLight& LightAt(const CullingResults& culling, int index) {
  if (index < 0 || index >= std::ssize(culling.Lights())) throw Tessaroc::ArgumentOutOfRangeError("no such light");
  return culling.Lights()[index];
}

// A placement faces along its +Z but a view looks along -Z, so that column is flipped before the
// inverse.
Mat4 ViewFrom(Mat4 place) {
  place[2] = -place[2];
  return glm::inverse(place);
}

/// The smallest sphere around what the camera sees between two distances.
Vec4 SphereAround(const CullingParameters& camera, float from, float to) {
  const float spread = glm::length(Vec2(1 / camera.projection[0][0], 1 / camera.projection[1][1]));
  const float middle = (from + to) / 2;
  // In perspective this point is equally far from the near and the far corners. With spread 0.5,
  // from 2 and to 6 it is 4 * 1.25 = 5, and both lie sqrt(10) away. The cap serves wide views,
  // where the far corners alone decide.
  const float center = camera.orthographic ? middle : std::min(middle * (1 + spread * spread), to);
  const float radius = glm::length(Vec2(camera.orthographic ? spread : spread * to, to - center));
  return {TransformPoint(glm::inverse(camera.view), {0, 0, -center}), radius};
}

}  // namespace

std::optional<ShadowView> SpotShadowView(const CullingResults& culling, int lightIndex) {
  constexpr float kLeastNearPlane = 0.01f;
  const VisibleLight& light = LightAt(culling, lightIndex);
  const float nearPlane = std::max(light.light ? light.light->shadowNearPlane : 0, kLeastNearPlane);
  if (light.type != LightType::Spot || !(light.range > nearPlane)) return std::nullopt;
  const float angle = glm::radians(std::clamp(light.spotAngle, 1.f, 179.f));
  return ShadowView{ViewFrom(light.localToWorld), glm::perspectiveRH_NO(angle, 1.f, nearPlane, light.range),
                    Vec4(Vec3(light.localToWorld[3]), light.range)};
}

std::optional<ShadowView> DirectionalShadowView(const CullingResults& culling, int lightIndex,
                                                const CascadeSplit& split, int resolution, float nearPlane) {
  const VisibleLight& light = LightAt(culling, lightIndex);
  if (split.index < 0 || split.index >= split.count || split.count > 4) {
    throw Tessaroc::ArgumentOutOfRangeError("no such cascade");
  }
  const CullingParameters& camera = culling.Parameters();
  if (light.type != LightType::Directional || resolution < 4 || !(camera.shadowDistance > camera.nearClip)) {
    return std::nullopt;
  }
  // With 4 splits, ends {0.1, 0.3, 0.6}, a distance of 100 and a near plane of 1, split 1 runs
  // from 10 to 30.
  const auto startOf = [&](int index) {
    if (index == 0) return camera.nearClip;
    const float share = index == split.count ? 1 : split.ends[index - 1];
    return std::clamp(share * camera.shadowDistance, camera.nearClip, camera.shadowDistance);
  };
  const Vec4 sphere = SphereAround(camera, startOf(split.index), startOf(split.index + 1));

  // One texel wider, which is more than snapping moves it.
  const float radius = sphere.w / (1 - 2.f / resolution);
  const float texel = 2 * radius / resolution;
  const glm::mat3 axes(light.localToWorld);
  // Vector times matrix applies the transpose, which is the inverse as long as the axes carry no
  // scale. Only x and y are rounded below, since depth does not shift texels.
  const Vec3 inLightSpace = Vec3(sphere) * axes;
  const Vec3 center = axes * Vec3(glm::round(Vec2(inLightSpace) / texel) * texel, inLightSpace.z);

  Mat4 place(axes);
  place[3] = Vec4(center, 1);
  const Mat4 view = ViewFrom(place);
  // View z grows towards the light, so the near plane lands behind the centre, at a negative
  // distance. Starting from the radius keeps the whole sphere inside even without casters.
  float towardsLight = radius;
  if (const auto casters = culling.ShadowCasterBounds(lightIndex)) {
    towardsLight = std::max(towardsLight, casters->Transformed(view).Max().z);
  }
  return ShadowView{view, glm::orthoRH_NO(-radius, radius, -radius, radius, -towardsLight - nearPlane, radius),
                    Vec4(center, radius)};
}

}  // namespace Host
