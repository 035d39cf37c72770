#pragma once

#include <optional>

#include "host/gfx/listed.h"
#include "host/gfx/texture.h"
#include "host/system/rect.h"

namespace Host {

BOOST_DEFINE_ENUM_CLASS(CameraKind, Game, SceneView, Preview, VR, Reflection)

enum class CameraClear { Skybox = 1, SolidColor, Depth, Nothing };
BOOST_DESCRIBE_ENUM(CameraClear, Skybox, SolidColor, Depth, Nothing)

struct CullingParameters {
  Mat4 view{1};
  Mat4 projection{1};
  Vec3 position{0};
  float nearClip = 0;
  float farClip = 0;
  bool orthographic = false;
  uint32_t cullingMask = UINT32_MAX;
  float shadowDistance = 0;
};

/// Looks along its object's +Z. Each frame the pipeline gets the enabled cameras.
class Camera final : public Listed<Camera> {
 public:
  /// The first enabled camera whose object is named "Main Camera".
  static Ref<Camera> Main();

  CameraKind kind = CameraKind::Game;
  float depth = 0;  ///< Cameras are drawn from the lowest up.
  uint32_t cullingMask = UINT32_MAX;
  CameraClear clear = CameraClear::Skybox;
  Color background{0.19f, 0.3f, 0.47f, 0};  ///< sRGB.
  bool orthographic = false;
  float orthographicSize = 5;  ///< Half the height.
  float fieldOfView = 60;      ///< Vertical, in degrees.
  float nearClip = 0.3f;
  float farClip = 1000;
  Rect viewport{0, 0, 1, 1};  ///< As a share of the target.
  Ref<Texture> target;        ///< The screen when empty.

  /// The part of the viewport that lies on the target, in pixels.
  Rect PixelRect() const;
  int PixelWidth() const { return static_cast<int>(PixelRect().width); }
  int PixelHeight() const { return static_cast<int>(PixelRect().height); }
  float Aspect() const;

  /// View space looks down -Z. The object's scale is left out.
  Mat4 WorldToCamera() const;
  /// Maps z to -1..1.
  Mat4 Projection() const;

  /// Nothing when the camera has no pixels or no volume.
  std::optional<CullingParameters> GetCullingParameters() const;

  void Describe(Fields& fields) override;
};

}  // namespace Host
