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

struct UberPassData {
  PropertyBlock values;  // Filled while recording, since the next camera overwrites the stack.
  TextureHandle bloomOutput;
  TextureHandle colorGradingLut;
  bool chromaticAberration;
  bool filmGrain;
  bool lensDistortion;
};

const Host::Texture& Black() { return Host::GetBuiltInTexture(Host::BuiltInTexture::Black); }

Vec2 SizeOf(const Host::Texture& texture) { return Vec2(texture.Width(), texture.Height()); }

void SetUserLookup(PropertyBlock& block, const ColorLookup& lookup) {
  const Host::Texture& texture = lookup.IsActive() ? *lookup.texture.Value() : Black();
  block.SetTexture("_UserLut", texture);
  block.SetVector("_UserLut_Params",
                  {1.f / SizeOf(texture), texture.Height() - 1, lookup.IsActive() ? lookup.contribution.Value() : 0});
}

void SetVignette(PropertyBlock& block, const Vignette& vignette, bool enabled, Vec2 size) {
  block.SetVector("_Vignette_Params1",
                  {Host::Vec3(vignette.color.Value()), vignette.rounded.Value() ? size.x / size.y : 1});
  block.SetVector("_Vignette_Params2", {vignette.center.Value(), enabled ? vignette.intensity.Value() * 3 : 0,
                                        vignette.smoothness.Value() * 5});
}

const Host::Ref<Host::Texture>& GrainTexture(const FilmGrain& grain, const PostProcessResources& resources) {
  if (grain.type.Value() == FilmGrainLookup::Custom) return grain.texture.Value();
  const auto index = static_cast<size_t>(grain.type.Value());
  if (index >= resources.textures.filmGrainTex.size()) {
    throw ArgumentOutOfRangeError(Format("filmGrainTex has no entry for {0}.", grain.type.Value()));
  }
  return resources.textures.filmGrainTex[index];
}

void SetFilmGrain(PropertyBlock& block, const FilmGrain& grain, const PostProcessResources& resources, Vec2 size) {
  const Host::Ref<Host::Texture>& texture = GrainTexture(grain, resources);
  const Vec2 offset{Host::Random::Range(0.f, 1.f), Host::Random::Range(0.f, 1.f)};
  block.SetTexture("_Grain_Texture", texture);
  block.SetVector("_Grain_Params", {grain.intensity.Value() * 4, grain.response.Value(), 0, 0});
  block.SetVector("_Grain_TilingParams", texture ? Vec4(size / SizeOf(*texture), offset) : Vec4(0));
}

void SetLensDistortion(PropertyBlock& block, const LensDistortion& lens) {
  const float intensity = lens.intensity.Value() * 100;
  const float theta = glm::radians(std::min(160.f, 1.6f * std::max(std::abs(intensity), 1.f)));
  const Vec2 multipliers(lens.xMultiplier.Value(), lens.yMultiplier.Value());
  block.SetVector("_Distortion_Params1", {lens.center.Value() * 2.f - 1.f, glm::max(multipliers, 0.0001f)});
  block.SetVector("_Distortion_Params2",
                  {intensity >= 0 ? theta : 1 / theta, 2 * std::tan(theta / 2), 1 / lens.scale.Value(), intensity});
}

void SetEffects(UberPassData& data, Host::VolumeStack& stack, const PostProcessResources& resources,
                const PostProcessQuality& quality, Vec2 size) {
  const auto& aberration = stack.GetComponent<ChromaticAberration>();
  const auto& grain = stack.GetComponent<FilmGrain>();
  const auto& lens = stack.GetComponent<LensDistortion>();
  data.chromaticAberration = quality.ChromaticAberrationEnabled && aberration.IsActive();
  data.filmGrain = quality.FilmGrainEnabled && grain.IsActive();
  data.lensDistortion = quality.LensDistortionEnabled && lens.IsActive();

  data.values.Clear();
  SetUserLookup(data.values, stack.GetComponent<ColorLookup>());
  SetVignette(data.values, stack.GetComponent<Vignette>(), quality.VignetteEnabled, size);
  if (data.chromaticAberration) data.values.SetFloat("_Chroma_Params", aberration.intensity.Value() * 0.05f);
  if (data.filmGrain) SetFilmGrain(data.values, grain, resources, size);
  if (data.lensDistortion) SetLensDistortion(data.values, lens);
}

void SetupUber(UberPassData& data, BlitGraphContext& context) {
  constexpr Host::Keyword kBloomKeywords[] = {"_BLOOM_HQ", "_BLOOM_LQ", "_BLOOM_HQ_DIRT", "_BLOOM_LQ_DIRT"};
  BlitCommandBuffer& cmd = context.cmd;
  if (data.bloomOutput.IsValid()) {
    data.values.SetTexture("_Bloom_Texture", data.bloomOutput);
  } else {
    for (const Host::Keyword keyword : kBloomKeywords) cmd.DisableShaderKeyword(keyword);
  }
  data.values.SetTexture("_InternalLut", data.colorGradingLut.IsValid() ? data.colorGradingLut.View() : Black());
  cmd.EnableShaderKeyword("_HDR_GRADING");
  cmd.SetShaderKeyword("_CHROMATIC_ABERRATION", data.chromaticAberration);
  cmd.SetShaderKeyword("_FILM_GRAIN", data.filmGrain);
  cmd.SetShaderKeyword("_DISTORTION", data.lensDistortion);
  cmd.SetMaterialPropertyBlock(data.values);
}

ScriptableRendererOutput ChooseTargets(RenderGraph& graph, const TextureDesc& source,
                                       const PostProcessPassParameters& parameters) {
  if (parameters.isFinal) return {parameters.colorCameraTarget, parameters.depthCameraTarget};

  const NextCameraInformation& next = parameters.nextCameraInfo;
  const glm::ivec2 size =
      next.attemptReduceSwitchRT ? glm::ivec2(next.renderWidth, next.renderHeight) : source.PixelSize();
  TextureDesc desc = ImageDesc("Uber Final", size, source.colorFormat);
  desc.msaaSamples = next.msaa;
  desc.bindTextureMS = next.msaa > 1;
  const TextureHandle color = graph.CreateTexture(desc);
  if (!next.attemptReduceSwitchRT) return {color};
  if (size == source.PixelSize() && next.msaa == source.msaaSamples) return {color, parameters.depthBuffer};
  return {color, CameraBuffers::CreateDepthBuffer("Camera Depth", graph, size.x, size.y, 24, next.msaa, false)};
}

}  // namespace

ScriptableRendererOutput Add(RenderGraph& graph, const Host::Camera& camera, Host::VolumeStack& stack,
                             const Host::Material* material, const PostProcessResources& resources,
                             const PostProcessQuality& quality, TextureHandle bloomOutput,
                             const PostProcessPassParameters& parameters) {
  const TextureDesc source = graph.GetTextureDesc(parameters.colorBuffer);
  const ScriptableRendererOutput targets = ChooseTargets(graph, source, parameters);

  auto builder = graph.AddBlitPass<UberPassData>("Uber");
  const auto readIfValid = [&](TextureHandle each) { return each.IsValid() ? builder.ReadTexture(each) : each; };
  builder.SetSource(parameters.colorBuffer);
  builder.Data().bloomOutput = readIfValid(bloomOutput);
  builder.Data().colorGradingLut = readIfValid(parameters.colorGradingLut);
  SetEffects(builder.Data(), stack, resources, quality, source.PixelSize());

  builder.SetColorDestination(targets.colorBuffer, 0, parameters.needClear ? LoadAction::Clear : LoadAction::DontCare,
                              parameters.clearColor, StoreAction::Store);
  if (targets.depthBuffer.IsValid()) {
    builder.SetDepthDestination(targets.depthBuffer, LoadAction::DontCare, StoreAction::DontCare);
  }
  if (parameters.isFinal) {
    builder.SetViewport(parameters.pixelRect);
    builder.SetFlip(FinalBlitPass::NeedsFlip(camera));
    builder.RequireSrgbConversion(true);
  }
  builder.SetMaterial(material, 0);
  builder.SetSetupFunc(SetupUber);
  return targets;
}

}  // namespace Tessaroc::Rendering::UberPass
