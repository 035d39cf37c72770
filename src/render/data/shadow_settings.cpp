/*
 * Lists the fields of the shadow settings for the host, each under a key that equals its member's
 * name. The keys are separate strings, so renaming a member does not rename its key.
 */
#include "render/data/shadow_settings.h"

#include "host/scene/fields.h"

namespace Tessaroc::Rendering {

void ShadowQualitySetting::Describe(Host::Fields& fields) {
  fields("mainLightShadowCastEnabled", mainLightShadowCastEnabled);
  fields("mainLightShadowmapResolution", mainLightShadowmapResolution);
  fields("mainLightShadowCascadeCount", mainLightShadowCascadeCount);
  fields("additionalLightsShadowCastEnabled", additionalLightsShadowCastEnabled);
  fields("additionalLightsShadowmapResolution", additionalLightsShadowmapResolution);
  fields("mainLightStaticShadowCastEnabled", mainLightStaticShadowCastEnabled);
  fields("mainLightStaticShadowmapResolution", mainLightStaticShadowmapResolution);
  fields("mainLightStaticShadowmapCascadeCount", mainLightStaticShadowmapCascadeCount);
  fields("softShadows", softShadows);
}

void ShadowSetting::Describe(Host::Fields& fields) {
  // The split is listed whatever the cascade count is, although CalcSplitData uses it only for two
  // cascades.
  fields("maxShadowDistance", maxShadowDistance)("cascade2Split", cascade2Split);
}

}  // namespace Tessaroc::Rendering
