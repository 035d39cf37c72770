/*
 * Holds a camera's pipeline settings and its stack of overlay cameras, and chooses the renderer
 * for it. Nothing caches the renderer: each lookup goes through the current pipeline asset with
 * the index of that moment, so a change of either counts from the next call. Reading the stack and
 * cleaning it up work on the same list, and the extension function attaches the component on
 * demand.
 */
#include "render/data/camera_data.h"

#include "base/format.h"
#include "host/scene/fields.h"
#include "host/system/console.h"
#include "render/data/pipeline_asset.h"

namespace Tessaroc::Rendering {

KeshAdditionalCameraData::CameraStack* KeshAdditionalCameraData::cameraStack() {
  if (renderType == CameraRenderType::Base) return &m_cameras;
  Host::Console::Warning(Format("{0}: This camera is of {1} type. Only Base cameras can have a camera stack.",
                                Owner().Name(), renderType));
  return nullptr;
}

// Works on the list itself and not through cameraStack, so an overlay camera gets no warning about
// its type here. The cameras that stay keep their order.
void KeshAdditionalCameraData::UpdateCameraStack() {
  const size_t removed = std::erase_if(m_cameras, [](const auto& camera) { return !camera; });
  if (removed == 0) return;
  Host::Console::Warning(
      Format("{0}: {1} camera overlay{2} no longer exists and will be removed from the camera stack.", Owner().Name(),
             removed, removed > 1 ? "s" : ""));
}

KeshScriptableRenderer* KeshAdditionalCameraData::scriptableRenderer() const {
  const auto asset = KeshRenderPipelineAsset::Current();
  return asset ? asset->GetRenderer(RendererIndex) : nullptr;
}

KeshScriptableRenderer* KeshAdditionalCameraData::GetCurrentScriptableRenderer(
    KeshScriptableRenderer* defaultRenderer) const {
  KeshScriptableRenderer* chosen = OverrideScriptableRenderer ? OverrideScriptableRenderer : scriptableRenderer();
  return chosen ? chosen : defaultRenderer;
}

void KeshAdditionalCameraData::Describe(Host::Fields& fields) {
  fields("m_CameraType", renderType)("m_Cameras", m_cameras)("rendererIndex", RendererIndex);
  fields("m_VolumeLayerMask", volumeLayerMask)("m_VolumeTrigger", volumeTrigger);
  fields("m_shdowCastEnabled", ShadowCastEnabled)("m_postProcessEnabled", PostProcessEnabled);
  fields("m_needAlphaChannel", NeedAlphaChannel)("m_QualityType", qualityType);
  fields("m_shadowSetting", ShadowSetting)("m_staticShadowSetting", StaticShadowSetting);
}

void KeshAdditionalCameraData::OnEnable() { m_cachedName = Owner().Name(); }

std::string CameraTypeUtility::GetName(CameraRenderType type) {
  const auto index = static_cast<size_t>(type);
  // The cast turns a negative value into a huge index, so one comparison covers both ends: 1 gives
  // "Overlay", while 2 or -1 falls back to entry 0.
  return std::string(s_CameraTypeNames[index < s_CameraTypeNames.size() ? index : 0]);
}

KeshAdditionalCameraData& CameraExtensions::GetKeshAdditionalCameraData(Host::Camera& camera) {
  const auto data = camera.Owner().GetComponent<KeshAdditionalCameraData>();
  return data ? *data : *camera.Owner().AddComponent<KeshAdditionalCameraData>();
}

}  // namespace Tessaroc::Rendering
