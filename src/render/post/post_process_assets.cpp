/*
 * Gives the fields of the post-processing assets the names they are described by, and turns shader
 * references into the materials that the passes draw with. PostProcessResources names two groups,
 * and each of these names its own references in a Describe of its own.
 */
#include "render/post/post_process_assets.h"

#include "base/global.h"
#include "host/scene/fields.h"

namespace Tessaroc::Rendering {

using Host::Material;

PostProcessQuality& PostProcessQuality::DefaultQuality() { return Global<PostProcessQuality>(); }

// Each string repeats its member's name, but nothing in the language ties the two: renaming the
// member alone leaves the described name as it was.
void PostProcessQuality::Describe(Host::Fields& fields) {
  fields("PostProcessEnabled", PostProcessEnabled)("HBAOEnabled", HBAOEnabled)("DownSample", DownSample);
  fields("RayMarchingDirectionCount", RayMarchingDirectionCount)("RayMarchingStepCount", RayMarchingStepCount);
  fields("BloomEnabled", BloomEnabled)("DepthOfFieldEnabled", DepthOfFieldEnabled);
  fields("GaussianBlurEnabled", GaussianBlurEnabled)("ChromaticAberrationEnabled", ChromaticAberrationEnabled);
  fields("FilmGrainEnabled", FilmGrainEnabled)("VignetteEnabled", VignetteEnabled);
  fields("LensDistortionEnabled", LensDistortionEnabled);
}

void PostProcessResources::ShaderResources::Describe(Host::Fields& fields) {
  fields("hbaoPS", hbaoPS)("bloomPS", bloomPS)("uberPS", uberPS)("colorGradingLutBakerPS", colorGradingLutBakerPS);
  fields("gaussianDepthOfFieldPS", gaussianDepthOfFieldPS)("gaussianBlurPS", gaussianBlurPS);
}

void PostProcessResources::TextureResources::Describe(Host::Fields& fields) { fields("filmGrainTex", filmGrainTex); }

void PostProcessResources::Describe(Host::Fields& fields) { fields("shaders", shaders)("textures", textures); }

// Each shader is tried by itself, so a missing one leaves its own material null and the others are
// still created.
PostProcessMaterials::PostProcessMaterials(const PostProcessResources::ShaderResources& shaders)
    : hbao(Material::TryCreate(shaders.hbaoPS, "hbao")),
      bloom(Material::TryCreate(shaders.bloomPS, "bloom")),
      uber(Material::TryCreate(shaders.uberPS, "uber")),
      colorGradingLutBaker(Material::TryCreate(shaders.colorGradingLutBakerPS, "colorGradingLutBaker")),
      gaussianDepthOfField(Material::TryCreate(shaders.gaussianDepthOfFieldPS, "gaussianDepthOfField")),
      gaussianBlur(Material::TryCreate(shaders.gaussianBlurPS, "gaussianBlur")) {}

// The resets fix the order from hbao to gaussianBlur; destruction by the members alone would run
// the other way. A second call, such as the destructor's after an explicit one, finds null
// pointers and does nothing.
void PostProcessMaterials::Dispose() {
  hbao.reset();
  bloom.reset();
  uber.reset();
  colorGradingLutBaker.reset();
  gaussianDepthOfField.reset();
  gaussianBlur.reset();
}

}  // namespace Tessaroc::Rendering
