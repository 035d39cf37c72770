/*
 * Works out the colour that a light shines with and names the fields of lights and their bake
 * results.
 */
#include "host/gfx/light.h"

#include "host/gfx/render_settings.h"
#include "host/scene/fields.h"

namespace Host {

void BakeResult::Describe(Fields& fields) {
  fields("isBaked", isBaked)("type", type)("mixedMode", mixedMode)("occlusionChannel", occlusionChannel);
}

// The setting decides whether intensity scales the colour after conversion or before it. The order
// matters when the active space is linear: intensity 2 doubles the light in the first case, but in
// the second it doubles the sRGB value, which is roughly 4.6 times the light.
Color Light::FinalColor() const {
  return Graphics::Settings().linearLightIntensity ? Graphics::SrgbToActiveSpace(color) * intensity
                                                   : Graphics::SrgbToActiveSpace(color * intensity);
}

void Light::Describe(Fields& fields) {
  fields("type", type)("color", color)("intensity", intensity)("range", range)("spotAngle", spotAngle);
  fields("innerSpotAngle", innerSpotAngle)("cullingMask", cullingMask)("renderingLayerMask", renderingLayerMask);
  fields("shadows", shadows)("shadowStrength", shadowStrength)("shadowBias", shadowBias);
  fields("shadowNormalBias", shadowNormalBias)("shadowNearPlane", shadowNearPlane)("baking", baking);
}

}  // namespace Host
