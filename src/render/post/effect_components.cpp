/*
 * Lists the parameters of each effect component under string names, by calling the object passed
 * in once per member. A new member needs an entry here to be seen through Describe. The strings
 * are not tied to the members by the compiler, so renaming a member leaves its key as it was.
 */
#include "render/post/effect_components.h"

namespace Tessaroc::Rendering {

void Bloom::Describe(Host::VolumeParameters& parameters) {
  // Each call returns something that can be called again, so a chain registers its entries in the
  // order written.
  parameters("intensity", intensity)("threshold", threshold)("softKnee", softKnee)("clamp", clamp);
  parameters("diffusion", diffusion)("color", color)("dirtTexture", dirtTexture)("dirtIntensity", dirtIntensity);
}

void ChromaticAberration::Describe(Host::VolumeParameters& parameters) { parameters("intensity", intensity); }

void ColorLookup::Describe(Host::VolumeParameters& parameters) {
  parameters("texture", texture)("contribution", contribution);
}

void DepthOfField::Describe(Host::VolumeParameters& parameters) {
  parameters("nearDistance", nearDistance)("farDistance", farDistance)("graidentDistance", graidentDistance);
  parameters("blur", blur);
}

void FilmGrain::Describe(Host::VolumeParameters& parameters) {
  parameters("type", type)("intensity", intensity)("response", response)("texture", texture);
}

void GaussianBlur::Describe(Host::VolumeParameters& parameters) { parameters("sampleScale", sampleScale); }

void HBAO::Describe(Host::VolumeParameters& parameters) {
  // These keys start with capitals, as the members do, unlike those of the other components here.
  parameters("RayMarchingRadius", RayMarchingRadius)("MaxPixelRadius", MaxPixelRadius);
  parameters("AngleBiasValue", AngleBiasValue)("Strength", Strength)("MaxDistance", MaxDistance);
  parameters("DistanceFalloff", DistanceFalloff)("BlurRadius", BlurRadius);
}

void LensDistortion::Describe(Host::VolumeParameters& parameters) {
  parameters("intensity", intensity)("xMultiplier", xMultiplier)("yMultiplier", yMultiplier)("center", center);
  parameters("scale", scale);
}

void Vignette::Describe(Host::VolumeParameters& parameters) {
  parameters("color", color)("center", center)("intensity", intensity)("smoothness", smoothness)("rounded", rounded);
}

}  // namespace Tessaroc::Rendering
