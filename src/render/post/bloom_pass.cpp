/*
 * Records bloom as passes of the render graph. Add turns the settings into shader values, filters
 * the colour buffer into a half-size image, halves that level by level, then blends back up from
 * the smallest. A last setup pass puts the result and its values into global shader state. The
 * upward steps write to textures of their own, so each downward level stays intact until it is
 * blended in.
 */
#include "render/post/bloom_pass.h"

#include "host/gfx/render_settings.h"
#include "render/graph/render_graph.h"
#include "render/passes/blit_pass.h"
#include "render/passes/image_desc.h"
#include "render/post/effect_components.h"
#include "render/post/pass_names.h"

namespace Tessaroc::Rendering::BloomPass {

using Host::Vec4;

namespace {

// The values are handed over as pass indexes, so their order has to match the passes of the bloom
// shader.
enum ShaderPass { kPrefilter, kDownsample, kUpsample };

struct BloomPrefilterPassData {
  Vec4 threshold;
  float clampMax;
};

struct BloomUpsamplePassData {
  TextureHandle mipDown;
  float sampleScale;
};

// Holds the parameters by value, since the local ones in Add are gone by the time the graph runs.
struct BloomPostSetupPassData {
  TextureHandle bloomOutput;
  BloomParameters parameters;
};

float ToLinear(float level) { return Host::SrgbToLinear(Host::Color(level)).r; }

// Level 0 is already half the source: 1920x1080 gives 960x540, and level 1 gives 480x270. The
// floor of 1 keeps a short side from vanishing in deep levels.
glm::ivec2 SizeOfLevel(glm::ivec2 source, int level) { return glm::max(source >> (level + 1), 1); }

// Scale in xy and a centring offset in zw. A square texture on a 16:9 screen keeps its full width
// and loses height: the scale is (1, 0.5625) and the offset (0, 0.21875).
Vec4 CropToFill(float textureAspect, float screenAspect) {
  const Host::Vec2 scale = glm::min(Host::Vec2(screenAspect / textureAspect, textureAspect / screenAspect), 1.f);
  return {scale, (1.f - scale) * 0.5f};
}

void Publish(BloomPostSetupPassData& data, SetupGraphContext& context) {
  SetupCommandBuffer& cmd = context.cmd;
  const BloomParameters& parameters = data.parameters;
  cmd.SetGlobalVector("_Bloom_Params", parameters.uberBloomParams);
  cmd.SetGlobalFloat("_Bloom_SampleScale", parameters.sampleScale);
  cmd.SetGlobalTexture("_Bloom_Texture", data.bloomOutput);
  const bool dirty = parameters.dirtIntensity > 0;
  // Both keywords are written each time, so that one from an earlier frame does not stay on beside
  // the other.
  cmd.SetShaderKeyword("_BLOOM_LQ", !dirty);
  cmd.SetShaderKeyword("_BLOOM_LQ_DIRT", dirty);
  if (!dirty) return;
  cmd.SetGlobalVector("_LensDirt_Params", parameters.dirtScaleOffset);
  cmd.SetGlobalTexture("_LensDirt_Texture", parameters.dirtTexture);
  cmd.SetGlobalFloat("_LensDirt_Intensity", parameters.dirtIntensity);
}

}  // namespace

BloomParameters PrepareBloomParameters(const Bloom& bloom, const Host::Camera& /*camera*/,
                                       const Host::Material* material, int sourceWidth, int sourceHeight) {
  const glm::ivec2 top = SizeOfLevel({sourceWidth, sourceHeight}, 0);
  // At 1920x1080 the longer side of the top level is 960, so a diffusion of 7 gives 9.91 + 7 - 10
  // = 6.91. That makes 6 iterations, and the fraction lost by rounding down goes into a sample
  // scale of 1.41.
  const float levels =
      std::log2(static_cast<float>(std::max(top.x, top.y))) + std::min(bloom.diffusion.Value(), 10.f) - 10;
  const float threshold = ToLinear(bloom.threshold.Value());
  // The small addend keeps 0.25 / knee finite when the threshold or the soft knee is 0. A
  // threshold of 1 with a soft knee of 0.5 gives about (1, 0.5, 1, 0.5).
  const float knee = threshold * bloom.softKnee.Value() + 0.00001f;
  const Host::Texture& dirt =
      bloom.dirtTexture.Value() ? *bloom.dirtTexture.Value() : Host::GetBuiltInTexture(Host::BuiltInTexture::Black);
  return {
      .material = material,
      .threshold = {threshold, threshold - knee, 2 * knee, 0.25f / knee},
      .iterations = std::clamp(static_cast<int>(std::floor(levels)), 1, MaxBloomMipCount),
      .sampleScale = 0.5f + levels - std::floor(levels),
      .clampMax = ToLinear(bloom.clamp.Value()),
      .uberBloomParams = {Host::Vec3(Host::SrgbToLinear(bloom.color.Value())),
                          std::exp2(bloom.intensity.Value() / 10) - 1},
      .dirtTexture = dirt,
      .dirtScaleOffset =
          CropToFill(static_cast<float>(dirt.Width()) / dirt.Height(), static_cast<float>(sourceWidth) / sourceHeight),
      .dirtIntensity = bloom.dirtIntensity.Value(),
  };
}

void Prefilter(RenderGraph& graph, TextureHandle colorBuffer, TextureHandle mipsDown0, const Host::Material* material,
               Vec4 threshold, float clampMax) {
  auto builder = graph.AddBlitPass<BloomPrefilterPassData>("Prefilter");
  builder.Data() = {threshold, clampMax};
  builder.SetSource(colorBuffer);
  builder.SetColorDestination(mipsDown0, true);
  builder.SetMaterial(material, kPrefilter);
  builder.SetSetupFunc([](BloomPrefilterPassData& data, BlitGraphContext& context) {
    context.cmd.SetGlobalVector("_Threshold", data.threshold);
    context.cmd.SetGlobalVector("_Params", {data.clampMax, 0, 0, 0});
  });
}

TextureHandle UpsampleBlit(RenderGraph& graph, TextureHandle mipDown, TextureHandle lastUp, TextureHandle mipUp,
                           const Host::Material* material, float sampleScale, int index) {
  auto builder = graph.AddBlitPass<BloomUpsamplePassData>(UpsamplePassName(index));
  builder.Data() = {builder.ReadTexture(mipDown), sampleScale};
  builder.SetSource(lastUp);
  builder.SetMaterial(material, kUpsample);
  builder.SetSetupFunc([](BloomUpsamplePassData& data, BlitGraphContext& context) {
    context.cmd.SetGlobalTexture("_BloomTex", data.mipDown);
    // Prefilter puts its clamp into x of the same global, so each pass has to set its own values.
    context.cmd.SetGlobalVector("_Params", {0, data.sampleScale, 0, 0});
  });
  return builder.SetColorDestination(mipUp, true);
}

void PostSetup(RenderGraph& graph, TextureHandle bloomOutput, const BloomParameters& parameters) {
  auto builder = graph.AddSetupPass<BloomPostSetupPassData>("Post Setup");
  builder.Data() = {builder.ReadTexture(bloomOutput), parameters};
  builder.SetSetupFunc(Publish);
}

TextureHandle Add(RenderGraph& graph, const Host::Camera& camera, const Bloom& bloom, const Host::Material* material,
                  TextureHandle colorBuffer) {
  static const NumberedNames downNames = MakeNumberedNames("BloomMipsDown{0}");
  static const NumberedNames upNames = MakeNumberedNames("BloomMipsUp{0}");
  if (!bloom.IsActive()) return {};
  const RenderGraphProfilingScope scope(graph, "Bloom");

  const TextureDesc source = graph.GetTextureDesc(colorBuffer);
  const BloomParameters parameters = PrepareBloomParameters(bloom, camera, material, source.width, source.height);
  const auto createLevel = [&](const NumberedNames& names, int level) {
    return graph.CreateTexture(ImageDesc(names[level], SizeOfLevel(source.PixelSize(), level), source.colorFormat));
  };

  // The clamp of the iterations to 1..16 keeps the indexes inside this array and ensures that
  // level 0 is used.
  std::array<TextureHandle, MaxBloomMipCount> mipsDown{createLevel(downNames, 0)};
  Prefilter(graph, colorBuffer, mipsDown[0], material, parameters.threshold, parameters.clampMax);
  for (int i = 1; i < parameters.iterations; ++i) {
    mipsDown[i] = BlitPass::AddPass(DownsamplePassName(i), graph, mipsDown[i - 1], createLevel(downNames, i), material,
                                    kDownsample);
  }
  TextureHandle output = mipsDown[parameters.iterations - 1];
  // With 3 iterations, down 2 and down 1 are blended into up 1, then up 1 and down 0 into up 0.
  // With 1 iteration the loop is skipped and the prefiltered image is the bloom.
  for (int i = parameters.iterations - 2; i >= 0; --i) {
    output = UpsampleBlit(graph, mipsDown[i], output, createLevel(upNames, i), material, parameters.sampleScale, i);
  }
  PostSetup(graph, output, parameters);
  return output;
}

}  // namespace Tessaroc::Rendering::BloomPass
