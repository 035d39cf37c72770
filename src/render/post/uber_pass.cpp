/*
 * Records one blit that merges the remaining effects into the output image. Add works at recording
 * time: it picks the targets and has SetEffects copy the volume settings into UberPassData.
 * SetupUber runs when the graph reaches the pass and turns that data into shader properties and
 * keywords. The flags in the data link the two halves, because the values of an effect with a flag
 * are written and read only while it is set.
 */
#include "render/post/uber_pass.h"

#include "base/format.h"
#include "host/system/random.h"
#include "render/graph/render_graph.h"
#include "render/passes/final_blit_pass.h"
#include "render/passes/image_desc.h"
#include "render/pipeline/camera_buffers.h"
#include "render/post/effect_components.h"

namespace Tessaroc::Rendering::UberPass {

using Host::LoadAction;
using Host::PropertyBlock;
using Host::StoreAction;
using Host::Vec2;
using Host::Vec4;

namespace {

Host::Texture& Black() { return Host::GetBuiltInTexture(Host::BuiltInTexture::Black); }

Vec2 SizeOf(const Host::Texture& texture) { return Vec2(texture.Width(), texture.Height()); }

// The enum value is used directly as the index, so filmGrainTex must keep the order of
// FilmGrainLookup. Custom is handled first because it takes the component's own texture, which may
// be null. The cast makes a negative value huge, so the one comparison rejects it too.
const Host::Ref<Host::Texture>& GrainTexture(const FilmGrain& grain, const PostProcessResources& resources) {
  if (grain.type.Value() == FilmGrainLookup::Custom) return grain.texture.Value();
  const auto index = static_cast<size_t>(grain.type.Value());
  if (index >= resources.textures.filmGrainTex.size()) {
    throw ArgumentOutOfRangeError(Format("filmGrainTex has no entry for {0}.", grain.type.Value()));
  }
  return resources.textures.filmGrainTex[index];
}

// The tiling is how often the grain repeats over the image: 1920 x 1080 with a 256 x 256 texture
// gives 7.5 and 4.21875. A new random offset per recording keeps the pattern from standing still.
// Without a texture the tiling is zero, as there is no size to divide by.
void SetFilmGrain(UberPassData& data, const FilmGrain& grain, const PostProcessResources& resources, Vec2 size) {
  data.grainTexture = GrainTexture(grain, resources);
  const Vec2 offset{Host::Random::Range(0.f, 1.f), Host::Random::Range(0.f, 1.f)};
  data.grainTilingParams = data.grainTexture ? Vec4(size / SizeOf(*data.grainTexture), offset) : Vec4(0);
  data.grainParams = {grain.intensity.Value() * 4, grain.response.Value()};
}

// An intensity of 0.5 becomes 50 and an angle of 80 degrees, so theta is about 1.396 and the
// second value 2 * tan(40 degrees), about 1.678. With -0.5 the first value is the reciprocal,
// about 0.716.
void SetLensDistortion(UberPassData& data, const LensDistortion& lens) {
  const float intensity = lens.intensity.Value() * 100;
  // The lower bound of 1 keeps the angle at 1.6 degrees or more, so 1 / theta stays finite at zero
  // intensity. The cap of 160 keeps theta / 2 at 80 degrees, well short of 90, where the tangent
  // diverges.
  const float theta = glm::radians(std::min(160.f, 1.6f * std::max(std::abs(intensity), 1.f)));
  const Vec2 multipliers(lens.xMultiplier.Value(), lens.yMultiplier.Value());
  // Moves the centre from 0..1 to -1..1, so 0.5 becomes 0. The multipliers are kept above zero.
  data.distortionParams1 = {lens.center.Value() * 2.f - 1.f, glm::max(multipliers, 0.0001f)};
  data.distortionParams2 = {intensity >= 0 ? theta : 1 / theta, 2 * std::tan(theta / 2), 1 / lens.scale.Value(),
                            intensity};
}

// The flags are assigned on every call, also to false, because the data may still hold those of an
// earlier pass.
void SetEffects(UberPassData& data, Host::VolumeStack& stack, const PostProcessResources& resources,
                const PostProcessQuality& quality, Vec2 size) {
  const auto& lookup = stack.GetComponent<ColorLookup>();
  const auto& vignette = stack.GetComponent<Vignette>();
  const auto& aberration = stack.GetComponent<ChromaticAberration>();
  const auto& grain = stack.GetComponent<FilmGrain>();
  const auto& lens = stack.GetComponent<LensDistortion>();

  // The lookup and the vignette have no flag, so they are neutralised by value: a contribution of
  // 0 here, an intensity of 0 below.
  data.userLookup = lookup.IsActive() ? lookup.texture.Value() : Host::Ref<Host::Texture>(&Black());
  data.contribute = lookup.IsActive() ? lookup.contribution.Value() : 0;
  // The last value is the aspect ratio for a rounded vignette, about 1.78 at 1920 x 1080, and 1
  // otherwise.
  data.vignette_params1 = {Host::Vec3(vignette.color.Value()), vignette.rounded.Value() ? size.x / size.y : 1};
  data.vignette_params2 = {vignette.center.Value(), quality.VignetteEnabled ? vignette.intensity.Value() * 3 : 0,
                           vignette.smoothness.Value() * 5};
  data.chromaticAberration = quality.ChromaticAberrationEnabled && aberration.IsActive();
  if (data.chromaticAberration) data.chromaParams = aberration.intensity.Value() * 0.05f;
  data.filmGrain = quality.FilmGrainEnabled && grain.IsActive();
  if (data.filmGrain) SetFilmGrain(data, grain, resources, size);
  data.lensDistortion = quality.LensDistortionEnabled && lens.IsActive();
  if (data.lensDistortion) SetLensDistortion(data, lens);
}

// When the next camera is to draw on into the same targets, the image already takes that camera's
// size; otherwise it keeps the source's. The sample count is the next camera's in both cases.
ScriptableRendererOutput ChooseTargets(RenderGraph& graph, const TextureDesc& source, TextureHandle depthBuffer,
                                       const NextCameraInformation& next) {
  const glm::ivec2 size =
      next.attemptReduceSwitchRT ? glm::ivec2(next.renderWidth, next.renderHeight) : source.PixelSize();
  TextureDesc desc = ImageDesc("Uber Final", size, source.colorFormat);
  desc.msaaSamples = next.msaa;
  desc.bindTextureMS = next.msaa > 1;
  const TextureHandle color = graph.CreateTexture(desc);
  if (!next.attemptReduceSwitchRT) return {color};
  // Colour and depth bound together must agree in size and samples. A 1280 x 720 source before a
  // 1920 x 1080 camera therefore gets a new depth buffer.
  if (size == source.PixelSize() && next.msaa == source.msaaSamples) return {color, depthBuffer};
  return {color, CameraBuffers::CreateDepthBuffer("Camera Depth", graph, size.x, size.y, 24, next.msaa, false)};
}

}  // namespace

ScriptableRendererOutput Add(RenderGraph& graph, const Host::Camera& camera, Host::VolumeStack& stack,
                             const Host::Material* material, const PostProcessResources& resources,
                             const PostProcessQuality& quality, TextureHandle colorBuffer, TextureHandle depthBuffer,
                             TextureHandle bloomOutput, TextureHandle colorGradingLut, bool isFinal,
                             TextureHandle colorCameraTarget, TextureHandle depthCameraTarget,
                             const NextCameraInformation& nextCameraInfo, Host::Rect pixelRect, bool needClear,
                             Host::Color clearColor) {
  const TextureDesc source = graph.GetTextureDesc(colorBuffer);
  const ScriptableRendererOutput targets = isFinal ? ScriptableRendererOutput{colorCameraTarget, depthCameraTarget}
                                                   : ChooseTargets(graph, source, depthBuffer, nextCameraInfo);

  auto builder = graph.AddBlitPass<UberPassData>("Uber");
  UberPassData& data = builder.Data();
  // Only a valid handle is declared as read; an invalid one is passed on as it is for SetupUber to
  // test.
  const auto readIfValid = [&](TextureHandle each) { return each.IsValid() ? builder.ReadTexture(each) : each; };
  builder.SetSource(colorBuffer);
  data.bloomOutput = readIfValid(bloomOutput);
  data.colorGradingLut = readIfValid(colorGradingLut);
  SetEffects(data, stack, resources, quality, source.PixelSize());
  data.pixelRect = pixelRect;
  data.isFinal = isFinal;

  builder.SetColorDestination(targets.colorBuffer, 0, needClear ? LoadAction::Clear : LoadAction::DontCare, clearColor,
                              StoreAction::Store);
  if (targets.depthBuffer.IsValid()) {
    builder.SetDepthDestination(targets.depthBuffer, LoadAction::DontCare, StoreAction::DontCare);
  }
  // Only the final image goes to the camera's target. Any other is read again by a later camera,
  // so it is neither flipped nor converted.
  builder.SetFlip(isFinal && FinalBlitPass::NeedsFlip(camera));
  builder.RequireSrgbConversion(isFinal);
  builder.SetMaterial(material, 0);
  builder.SetSetupFunc(SetupUber);
  return targets;
}

// Keywords outlive the pass, so each effect's keyword is set to its flag, off as well as on;
// otherwise an earlier camera's effect would carry over.
void SetupUber(UberPassData& passData, BlitGraphContext& context) {
  constexpr Host::Keyword kBloomKeywords[] = {"_BLOOM_HQ", "_BLOOM_LQ", "_BLOOM_HQ_DIRT", "_BLOOM_LQ_DIRT"};
  BlitCommandBuffer& cmd = context.cmd;
  PropertyBlock& block = context.renderGraphPool.GetTempMaterialPropertyBlock();
  if (passData.bloomOutput.IsValid()) {
    block.SetTexture("_Bloom_Texture", passData.bloomOutput);
  } else {
    // Any of the four may still be on from another camera, so all are switched off.
    for (const Host::Keyword keyword : kBloomKeywords) cmd.DisableShaderKeyword(keyword);
  }
  block.SetTexture("_InternalLut", passData.colorGradingLut.IsValid() ? passData.colorGradingLut.View() : Black());
  cmd.EnableShaderKeyword("_HDR_GRADING");

  const Host::Texture* user = passData.userLookup.Get();
  block.SetTexture("_UserLut", passData.userLookup);
  // A null texture counts as 1 x 1, which avoids a division by zero. A 1024 x 32 table gives
  // 1/1024, 1/32 and 31.
  const Vec2 size = user ? SizeOf(*user) : Vec2(1);
  block.SetVector("_UserLut_Params", {1.f / size, size.y - 1, passData.contribute});
  block.SetVector("_Vignette_Params1", passData.vignette_params1);
  block.SetVector("_Vignette_Params2", passData.vignette_params2);

  cmd.SetShaderKeyword("_CHROMATIC_ABERRATION", passData.chromaticAberration);
  if (passData.chromaticAberration) block.SetFloat("_Chroma_Params", passData.chromaParams);
  cmd.SetShaderKeyword("_FILM_GRAIN", passData.filmGrain);
  if (passData.filmGrain) {
    block.SetTexture("_Grain_Texture", passData.grainTexture);
    block.SetVector("_Grain_Params", {passData.grainParams, 0, 0});
    block.SetVector("_Grain_TilingParams", passData.grainTilingParams);
  }
  cmd.SetShaderKeyword("_DISTORTION", passData.lensDistortion);
  if (passData.lensDistortion) {
    block.SetVector("_Distortion_Params1", passData.distortionParams1);
    block.SetVector("_Distortion_Params2", passData.distortionParams2);
  }
  // For other cameras PostProcessPassParameters leaves the rectangle at its default, so it must
  // not become the viewport.
  if (passData.isFinal) cmd.SetViewport(passData.pixelRect);
  cmd.SetMaterialPropertyBlock(block);
}

}  // namespace Tessaroc::Rendering::UberPass
