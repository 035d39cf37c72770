/*
 * Records two blurs, depth of field and a plain Gaussian one, that share a pyramid of shrinking
 * images. For either, constructing MipPyramid records the downsampling, Upsample blends each level
 * onto the next larger one with weights from the blur's sigma, and FinalCombine brings level 0 to
 * full size, into a new texture or over the colour buffer. The order matters: the upward blends
 * overwrite the levels, and a combine in place overwrites the image that the pyramid was made
 * from.
 */
#include "render/post/blur_passes.h"

#include <bit>

#include "render/graph/render_graph.h"
#include "render/passes/blit_pass.h"
#include "render/passes/image_desc.h"
#include "render/passes/mipmap_gaussian_blur.h"
#include "render/post/effect_components.h"
#include "render/post/pass_names.h"

namespace Tessaroc::Rendering {
namespace {

/// The exponent of the closest power of two. A tie goes up.
int ClosestExponent(int size) { return std::bit_width(static_cast<unsigned>(size + size / 3)) - 1; }

// What tells the two pyramids apart. The pass numbers index the material's passes, so they have to
// follow the shader's order.
struct PyramidRecipe {
  std::string_view mipName;
  int mipLimit;
  int downsamplePass;
  int betterDownsamplePass;
  int upsamplePass;
};

// Good for one trip down and one up, since Upsample, though const, records writes into the levels.
// It keeps a reference to the graph and must not outlive it.
class MipPyramid {
 public:
  /// Records the way down.
  MipPyramid(RenderGraph& graph, const PyramidRecipe& recipe, const Host::Material* material, TextureHandle source)
      : m_graph(graph), m_source(graph.GetTextureDesc(source)) {
    static const NumberedNames betterDownsamplePassNames = MakeNumberedNames("Better Downsample {0}");
    // 1920x1080 gives the exponents 11 and 10, as if it were 2048x1024: 1920 + 640 = 2560 lies
    // between 2^11 and 2^12. Level 0 is then 1024x512, and a side that reaches 1 stays there while
    // the longer one shrinks on.
    const glm::ivec2 exponents(ClosestExponent(m_source.width), ClosestExponent(m_source.height));
    const int largest = std::max(exponents.x, exponents.y);
    // A source of one pixel still gets a level, so that the final combine has one to read.
    m_levels = std::clamp(largest, 1, recipe.mipLimit);
    for (int i = 0; i < m_levels; ++i) {
      const glm::ivec2 size = glm::ivec2(1) << glm::max(exponents - (i + 1), 0);
      m_mips[i] = graph.CreateTexture(ImageDesc(recipe.mipName, size, m_source.colorFormat));
    }
    for (int i = 0; i < m_levels; ++i) {
      // Below 512 texels the wider filter costs little.
      const bool better = i > largest - 10;
      // Each result is the source of the next pass. With a largest exponent of 11, levels 0 and 1
      // are 1024 and 512 wide and take the plain filter; level 2, at 256, is the first to take the
      // wider one.
      source = BlitPass::AddPass(better ? betterDownsamplePassNames[i] : DownsamplePassName(i), graph, source,
                                 m_mips[i], material, better ? recipe.betterDownsamplePass : recipe.downsamplePass);
    }
  }

  /// Blends each level onto the one above with `blend(from, to, weight, level)`. Returns the top one.
  template <class Blend>
  TextureHandle Upsample(float sigma, const Blend& blend) const {
    // Scales the level by the source's height, with an exponent of 10 as neutral: 1080 rows leave
    // level 3 at 3, while 2160 rows, with an exponent of 11, make it about 2.48.
    const float ratio = 10.f / static_cast<float>(ClosestExponent(m_source.height));
    // Runs from small to large, since each step reads the level that the step before has blended
    // into. With a single level nothing is recorded, and level 0 goes to FinalCombine as it was
    // downsampled.
    for (int level = m_levels - 1; level > 0; --level) {
      blend(m_mips[level], m_mips[level - 1],
            MipmapGaussianBlur::CalcBlendWeight(sigma, ratio * ratio * static_cast<float>(level)), level);
    }
    return m_mips[0];
  }

  TextureHandle CreateOutput(std::string_view name) const {
    return m_graph.CreateTexture(ImageDesc(name, m_source.PixelSize(), m_source.colorFormat));
  }

 private:
  RenderGraph& m_graph;
  TextureDesc m_source;
  // Sized for the larger limit, so that either recipe fits. Only the first m_levels entries get a
  // texture.
  std::array<TextureHandle, std::max(DepthOfFieldPass::MipLimit, GaussianBlurPass::MipLimit)> m_mips;
  int m_levels;
};

struct DepthOfFieldUpsamplePassData {
  Host::Vec4 dofParams;
  float weighti = 0;
};

struct DepthOfFieldFinalCombinePassData {
  TextureHandle input;
  TextureHandle depthBuffer;
};

struct GaussianBlurUpsamplePassData {
  float weighti = 0;
};

constexpr PyramidRecipe kGaussianBlurRecipe{.mipName = "Gaussian Blur Mips",
                                            .mipLimit = GaussianBlurPass::MipLimit,
                                            .downsamplePass = 0,
                                            .betterDownsamplePass = 1,
                                            .upsamplePass = 2};

struct GaussianBlurFinalCombinePassData {
  TextureHandle input;
  float standardDeviation;
};

// The blur steps sit one place later than in the Gaussian recipe; FinalCombine uses passes 4 and 5
// of the same material.
constexpr PyramidRecipe kDepthOfFieldRecipe{.mipName = "DOF Blur Mips",
                                            .mipLimit = DepthOfFieldPass::MipLimit,
                                            .downsamplePass = 1,
                                            .betterDownsamplePass = 2,
                                            .upsamplePass = 3};

}  // namespace

TextureHandle DepthOfFieldPass::Add(bool copyToInput, RenderGraph& graph, const Host::Camera& /*camera*/,
                                    const DepthOfField& dof, const Host::Material* material, TextureHandle colorBuffer,
                                    TextureHandle depthBuffer) {
  const RenderGraphProfilingScope scope(graph, "Gaussian Depth Of Field");
  const MipPyramid pyramid(graph, kDepthOfFieldRecipe, material, colorBuffer);
  // A far distance below the near one is raised to it: near 10 and far 5 give 10 and 10. The blur
  // value serves twice, here for the shader and below as the sigma of the blend weights.
  const Host::Vec4 dofParams(dof.nearDistance.Value(), std::max(dof.farDistance.Value(), dof.nearDistance.Value()),
                             dof.graidentDistance.Value(), dof.blur.Value());
  const auto blend = [&](TextureHandle from, TextureHandle to, float weight, int level) {
    Upsample(graph, from, to, material, dofParams, weight, level);
  };
  const TextureHandle mips0 = pyramid.Upsample(dof.blur.Value(), blend);
  const TextureHandle output = copyToInput ? colorBuffer : pyramid.CreateOutput("Depth Of Field RT");
  return FinalCombine(graph, copyToInput, colorBuffer, depthBuffer, mips0, output, material);
}

// `index` is the level that is read. The target is level index - 1, which still holds its
// downsampled image for the blend.
void DepthOfFieldPass::Upsample(RenderGraph& graph, TextureHandle mipsFrom, TextureHandle mipsTo,
                                const Host::Material* material, Host::Vec4 dofParams, float weighti, int index) {
  auto builder = graph.AddBlitPass<DepthOfFieldUpsamplePassData>(UpsamplePassName(index));
  builder.Data() = {dofParams, weighti};
  builder.SetSource(mipsFrom);
  builder.SetColorDestination(mipsTo, false);
  builder.SetMaterial(material, kDepthOfFieldRecipe.upsamplePass);
  builder.SetSetupFunc([](DepthOfFieldUpsamplePassData& data, BlitGraphContext& context) {
    context.cmd.SetGlobalVector("_DOF_Params", data.dofParams);
    context.cmd.SetGlobalFloat("_DOF_Blur_Weight", data.weighti);
  });
}

TextureHandle DepthOfFieldPass::FinalCombine(RenderGraph& graph, bool copyToInput, TextureHandle input,
                                             TextureHandle depthBuffer, TextureHandle mips0, TextureHandle output,
                                             const Host::Material* material) {
  constexpr int kCombinePass = 4;
  constexpr int kCombineInPlacePass = 5;
  auto builder = graph.AddBlitPass<DepthOfFieldFinalCombinePassData>("Final Combine");
  builder.Data() = {builder.ReadTexture(input), builder.ReadTexture(depthBuffer)};
  builder.SetSource(mips0);
  builder.SetMaterial(material, copyToInput ? kCombineInPlacePass : kCombinePass);
  builder.SetSetupFunc([](DepthOfFieldFinalCombinePassData& data, BlitGraphContext& context) {
    context.cmd.SetGlobalTexture("_Origin", data.input);
    context.cmd.SetGlobalTexture("_DOF_Depth", data.depthBuffer);
  });
  return builder.SetColorDestination(output, !copyToInput);
}

TextureHandle GaussianBlurPass::Add(bool copyToInput, RenderGraph& graph, const Host::Camera& /*camera*/,
                                    const Host::Material* material, const GaussianBlur& blur,
                                    TextureHandle colorBuffer) {
  const RenderGraphProfilingScope scope(graph, "Gaussian Blur");
  const MipPyramid pyramid(graph, kGaussianBlurRecipe, material, colorBuffer);
  const float sigma = blur.sampleScale.Value();
  const auto blend = [&](TextureHandle from, TextureHandle to, float weight, int level) {
    Upsample(graph, from, to, material, weight, level);
  };
  const TextureHandle mips0 = pyramid.Upsample(sigma, blend);
  const TextureHandle output = copyToInput ? colorBuffer : pyramid.CreateOutput("Gaussian Blur RT");
  return FinalCombine(graph, copyToInput, colorBuffer, mips0, output, material, sigma);
}

void GaussianBlurPass::Upsample(RenderGraph& graph, TextureHandle mipsFrom, TextureHandle mipsTo,
                                const Host::Material* material, float weighti, int index) {
  auto builder = graph.AddBlitPass<GaussianBlurUpsamplePassData>(UpsamplePassName(index));
  builder.Data().weighti = weighti;
  builder.SetSource(mipsFrom);
  builder.SetColorDestination(mipsTo, false);
  builder.SetMaterial(material, kGaussianBlurRecipe.upsamplePass);
  builder.SetSetupFunc([](GaussianBlurUpsamplePassData& data, BlitGraphContext& context) {
    context.cmd.SetGlobalFloat("_GaussianBlur_Weight", data.weighti);
  });
}

TextureHandle GaussianBlurPass::FinalCombine(RenderGraph& graph, bool copyToInput, TextureHandle input,
                                             TextureHandle mips0, TextureHandle output, const Host::Material* material,
                                             float standardDeviation) {
  constexpr int kCombinePass = 3;
  auto builder = graph.AddBlitPass<GaussianBlurFinalCombinePassData>("Final Combine");
  // In place, the colour buffer is the target and is not read as a texture too. The null handle
  // makes the setup function leave _OriginTex alone.
  builder.Data() = {copyToInput ? TextureHandle::nullHandle : builder.ReadTexture(input), standardDeviation};
  builder.SetSource(mips0);
  // In place, the target already holds the sharp image, so the pass of the upward steps can blend
  // level 0 onto it. Otherwise pass 3 combines the two textures into a new one.
  builder.SetMaterial(material, copyToInput ? kGaussianBlurRecipe.upsamplePass : kCombinePass);
  builder.SetSetupFunc([](GaussianBlurFinalCombinePassData& data, BlitGraphContext& context) {
    // The last step of the chain reads level 0. The height factor of MipPyramid::Upsample would
    // only multiply that 0, so it is not needed here.
    context.cmd.SetGlobalFloat("_GaussianBlur_Weight", MipmapGaussianBlur::CalcBlendWeight(data.standardDeviation, 0));
    if (data.input.IsValid()) context.cmd.SetGlobalTexture("_OriginTex", data.input);
  });
  return builder.SetColorDestination(output, !copyToInput);
}

}  // namespace Tessaroc::Rendering
