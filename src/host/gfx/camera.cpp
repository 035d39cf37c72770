/*
 * Works out what a camera sees: its pixels on the target, its matrices, and the parameters for
 * culling. The pixel rectangle comes first, as the aspect, the projection and the culling test all
 * derive from it.
 */
#include "host/gfx/camera.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "host/scene/fields.h"
#include "host/system/screen.h"

namespace Host {

Ref<Camera> Camera::Main() {
  for (Camera* camera : AllEnabled()) {
    if (camera->Owner().Name() == "Main Camera") return camera;
  }
  return {};
}

Rect Camera::PixelRect() const {
  const Vec2 size = target ? Vec2(target->Width(), target->Height()) : Vec2(Screen::Size());
  // Edges are rounded rather than sizes, so neighbouring viewports meet without a gap: on 101
  // pixels, two halves get 0 to 51 and 51 to 101.
  const auto toPixels = [&](Vec2 share) { return glm::round(glm::clamp(share, 0.f, 1.f) * size); };
  const Vec2 low = toPixels({viewport.x, viewport.y});
  const Vec2 high = glm::max(low, toPixels({viewport.x + viewport.width, viewport.y + viewport.height}));
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

float Camera::Aspect() const {
  const Rect pixels = PixelRect();
  // 1 stands in for a rectangle without area, which would otherwise divide by zero.
  return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1;
}

Mat4 Camera::WorldToCamera() const {
  // The scale of -1 turns the object's +Z into the view's -Z.
  return glm::inverse(ComposeMatrix(Owner().Position(), Owner().Rotation(), {1, 1, -1}));
}

Mat4 Camera::Projection() const {
  if (!orthographic) return glm::perspectiveRH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
  const float halfWidth = orthographicSize * Aspect();
  return glm::orthoRH_NO(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClip, farClip);
}

std::optional<CullingParameters> Camera::GetCullingParameters() const {
  const bool opens = orthographic ? orthographicSize != 0 : nearClip > 0 && fieldOfView > 0 && fieldOfView < 180;
  // Written as a negated `>`, so that a NaN clip distance is turned down too.
  if (!opens || !(farClip > nearClip) || PixelWidth() < 1 || PixelHeight() < 1) return std::nullopt;
  return CullingParameters{WorldToCamera(), Projection(), Owner().Position(), nearClip,
                           farClip,         orthographic, cullingMask,        farClip};
}

void Camera::Describe(Fields& fields) {
  fields("kind", kind)("depth", depth)("cullingMask", cullingMask)("clear", clear)("background", background);
  fields("orthographic", orthographic)("orthographicSize", orthographicSize)("fieldOfView", fieldOfView);
  fields("nearClip", nearClip)("farClip", farClip)("viewport", viewport)("target", target);
}

}  // namespace Host
