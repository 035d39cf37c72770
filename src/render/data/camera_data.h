#pragma once

#include <any>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/gfx/camera.h"
#include "render/data/shadow_settings.h"

namespace Tessaroc::Rendering {

class KeshScriptableRenderer;

BOOST_DEFINE_ENUM_CLASS(CameraRenderType, Base, Overlay)

/// What the pipeline knows about the camera on the same object. A camera without it is a base camera with the default
/// renderer at its full size.
class KeshAdditionalCameraData final : public Host::Component {
 public:
  using CameraStack = std::vector<Host::Ref<Host::Camera>>;

  CameraRenderType renderType = CameraRenderType::Base;
  int RendererIndex = 0;
  uint32_t volumeLayerMask = 1;
  Host::Ref<Host::SceneObject> volumeTrigger;  ///< Where volumes are sampled, if not at the camera.
  bool ShadowCastEnabled = true;
  bool PostProcessEnabled = true;
  bool NeedAlphaChannel = false;
  int qualityType = 0;  ///< An index into the pipeline asset's camera quality types.
  std::any CustomData;  ///< Free for the game.
  Rendering::ShadowSetting ShadowSetting;
  Rendering::ShadowSetting StaticShadowSetting;
  KeshScriptableRenderer* OverrideScriptableRenderer = nullptr;  ///< Not owned: take it away before destroying it.

  /// The overlay cameras, to read and to change. For an overlay camera: a warning and null.
  CameraStack* cameraStack();
  /// Removes the cameras that are gone, with a warning.
  void UpdateCameraStack();

  void SetRenderer(int index) { RendererIndex = index; }
  /// The current pipeline asset's renderer of RendererIndex; null without such an asset.
  KeshScriptableRenderer* scriptableRenderer() const;
  /// The override, else scriptableRenderer, else `defaultRenderer`.
  KeshScriptableRenderer* GetCurrentScriptableRenderer(KeshScriptableRenderer* defaultRenderer) const;

  float MaxShadowDistance() const { return ShadowSetting.MaxShadowDistance(); }
  void SetMaxShadowDistance(float distance) { ShadowSetting.SetMaxShadowDistance(distance); }
  float Cascade2Split() const { return ShadowSetting.cascade2Split; }
  void SetCascade2Split(float split) { ShadowSetting.cascade2Split = split; }
  float StaticCascade2Split() const { return StaticShadowSetting.cascade2Split; }
  void SetStaticCascade2Split(float split) { StaticShadowSetting.cascade2Split = split; }
  Host::Vec3 CalcSplitData(CascadeCount count) const { return ShadowSetting.CalcSplitData(count); }
  Host::Vec3 CalcStaticSplitData(CascadeCount count) const { return StaticShadowSetting.CalcSplitData(count); }

  /// The object's name when the component was last enabled.
  const std::string& CachedName() const { return m_cachedName; }

  void Describe(Host::Fields& fields) override;

 private:
  void OnEnable() override;

  CameraStack m_cameras;
  std::string m_cachedName;
};

namespace CameraTypeUtility {
/// In the order of the values.
inline constexpr std::array<std::string_view, 2> s_CameraTypeNames{"Base", "Overlay"};
/// "Base" for a value that is no type.
std::string GetName(CameraRenderType type);
}  // namespace CameraTypeUtility

namespace CameraExtensions {
/// Adds the component when the camera has none.
KeshAdditionalCameraData& GetKeshAdditionalCameraData(Host::Camera& camera);
}  // namespace CameraExtensions

}  // namespace Tessaroc::Rendering
