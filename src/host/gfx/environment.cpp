/*
 * Supplies the scene-wide surroundings: the settings in force, a mean ambient colour worked out
 * from them, and the field names for environments and reflection probes.
 */
#include "host/gfx/environment.h"

#include "host/gfx/render_settings.h"
#include "host/scene/fields.h"

namespace Host {

// The weights 1/4, 1/4 and 1/2 add up to 1, so three equal colours give that same colour back.
// Conversion comes before the sum because sRGB values do not add like light.
Vec3 EnvironmentSettings::MeanAmbient() const {
  return (SrgbToLinear(ambientSky) + SrgbToLinear(ambientGround)) * 0.25f + SrgbToLinear(ambientEquator) * 0.5f;
}

// AllEnabled removes the nulls that disabled components leave, so back() is a live component.
const EnvironmentSettings& Environment::Current() {
  return AllEnabled().empty() ? Tessaroc::Global<EnvironmentSettings>() : AllEnabled().back()->settings;
}

void Environment::Describe(Fields& fields) {
  fields("sun", settings.sun)("sky", settings.sky)("ambientSky", settings.ambientSky);
  fields("ambientEquator", settings.ambientEquator)("ambientGround", settings.ambientGround);
  fields("subtractiveShadowColor", settings.subtractiveShadowColor)("reflection", settings.reflection);
  fields("reflectionDecode", settings.reflectionDecode)("reflectionIntensity", settings.reflectionIntensity);
}

void ReflectionProbe::Describe(Fields& fields) {
  fields("texture", texture)("size", size)("offset", offset)("blendDistance", blendDistance);
  fields("importance", importance)("boxProjection", boxProjection);
}

}  // namespace Host
