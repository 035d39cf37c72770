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

struct PyramidRecipe {
  std::string_view mipName;
  int mipLimit;
  int downsamplePass;
  int betterDownsamplePass;
  int upsamplePass;
};

class MipPyramid {
 public:
  /// Records the way down.
  MipPyramid(RenderGraph& graph, const PyramidRecipe& recipe, const Host::Material* material, TextureHandle source)
      : m_graph(graph), m_recipe(recipe), m_material(material), m_source(graph.GetTextureDesc(source)) {
    static const NumberedNames betterDownsamplePassNames = MakeNumberedNames("Better Downsample {0}");
    const glm::ivec2 exponents(ClosestExponent(m_source.width), ClosestExponent(m_source.height));
    const int largest = std::max(exponents.x, exponents.y);
    m_levels = std::clamp(largest, 1, recipe.mipLimit);
    for (int i = 0; i < m_levels; ++i) {
      const glm::ivec2 size = glm::ivec2(1) << glm::max(exponents - (i + 1), 0);
      m_mips[i] = graph.CreateTexture(ImageDesc(recipe.mipName, size, m_source.colorFormat));
      // Below 512 texels the wider filter costs little.
      const bool better = i > largest - 10;
      source = BlitPass::AddPass(better ? betterDownsamplePassNames[i] : DownsamplePassName(i), graph, source,
                                 m_mips[i], material, better ? recipe.betterDownsamplePass : recipe.downsamplePass);
    }
  }

  /// Blends each level onto the one above, with `data` and that level's `weighti`. Returns the top one.
  template <class PassData>
  TextureHandle Upsample(float sigma, PassData data) const {
    const float ratio = 10.f / static_cast<float>(ClosestExponent(m_source.height));
    for (int level = m_levels - 1; level > 0; --level) {
      auto builder = m_graph.AddBlitPass<PassData>(UpsamplePassName(level));
      data.weighti = MipmapGaussianBlur::CalcBlendWeight(sigma, ratio * ratio * static_cast<float>(level));
      builder.Data() = data;
      builder.SetSource(m_mips[level]);
      builder.SetColorDestination(m_mips[level - 1], false);
      builder.SetMaterial(m_material, m_recipe.upsamplePass);
      builder.SetSetupFunc([](PassData& own, BlitGraphContext& context) { own.Publish(context.cmd); });
    }
    return m_mips[0];
  }

  TextureHandle CreateOutput(std::string_view name) const {
    return m_graph.CreateTexture(ImageDesc(name, m_source.PixelSize(), m_source.colorFormat));
  }

 private:
  RenderGraph& m_graph;
  const PyramidRecipe& m_recipe;
  const Host::Material* m_material;
  TextureDesc m_source;
  std::array<TextureHandle, std::max(DepthOfFieldPass::MipLimit, GaussianBlurPass::MipLimit)> m_mips;
  int m_levels;
};

struct DepthOfFieldUpsamplePassData {
  void Publish(SetupCommandBuffer& cmd) const {
    cmd.SetGlobalVector("_DOF_Params", dofParams);
    cmd.SetGlobalFloat("_DOF_Blur_Weight", weighti);
  }

  Host::Vec4 dofParams;
  float weighti = 0;
};

struct DepthOfFieldFinalCombinePassData {
  TextureHandle input;
  TextureHandle depthBuffer;
};

struct GaussianBlurUpsamplePassData {
  void Publish(SetupCommandBuffer& cmd) const { cmd.SetGlobalFloat("_GaussianBlur_Weight", weighti); }

  float weighti = 0;
};

struct GaussianBlurFinalCombinePassData {
  TextureHandle input;
  float standardDeviation;
};

}  // namespace

TextureHandle DepthOfFieldPass::Add(bool copyToInput, RenderGraph& graph, const DepthOfField& dof,
                                    const Host::Material* material, TextureHandle colorBuffer,
                                    TextureHandle depthBuffer) {
  static constexpr PyramidRecipe kRecipe{.mipName = "DOF Blur Mips",
                                         .mipLimit = MipLimit,
                                         .downsamplePass = 1,
                                         .betterDownsamplePass = 2,
                                         .upsamplePass = 3};
  constexpr int kCombinePass = 4;
  constexpr int kCombineInPlacePass = 5;

  const RenderGraphProfilingScope scope(graph, "Gaussian Depth Of Field");
  const MipPyramid pyramid(graph, kRecipe, material, colorBuffer);
  const Host::Vec4 dofParams(dof.nearDistance.Value(), std::max(dof.farDistance.Value(), dof.nearDistance.Value()),
                             dof.graidentDistance.Value(), dof.blur.Value());
  const TextureHandle blurred = pyramid.Upsample(dof.blur.Value(), DepthOfFieldUpsamplePassData{dofParams});

  auto builder = graph.AddBlitPass<DepthOfFieldFinalCombinePassData>("Final Combine");
  builder.Data() = {builder.ReadTexture(colorBuffer), builder.ReadTexture(depthBuffer)};
  builder.SetSource(blurred);
  builder.SetMaterial(material, copyToInput ? kCombineInPlacePass : kCombinePass);
  builder.SetSetupFunc([](DepthOfFieldFinalCombinePassData& data, BlitGraphContext& context) {
    context.cmd.SetGlobalTexture("_Origin", data.input);
    context.cmd.SetGlobalTexture("_DOF_Depth", data.depthBuffer);
  });
  return builder.SetColorDestination(copyToInput ? colorBuffer : pyramid.CreateOutput("Depth Of Field RT"),
                                     !copyToInput);
}

TextureHandle GaussianBlurPass::Add(bool copyToInput, RenderGraph& graph, const Host::Material* material,
                                    const GaussianBlur& blur, TextureHandle colorBuffer) {
  static constexpr PyramidRecipe kRecipe{.mipName = "Gaussian Blur Mips",
                                         .mipLimit = MipLimit,
                                         .downsamplePass = 0,
                                         .betterDownsamplePass = 1,
                                         .upsamplePass = 2};
  constexpr int kCombinePass = 3;

  const RenderGraphProfilingScope scope(graph, "Gaussian Blur");
  const MipPyramid pyramid(graph, kRecipe, material, colorBuffer);
  const float sigma = blur.sampleScale.Value();
  const TextureHandle blurred = pyramid.Upsample(sigma, GaussianBlurUpsamplePassData());

  auto builder = graph.AddBlitPass<GaussianBlurFinalCombinePassData>("Final Combine");
  builder.Data() = {copyToInput ? TextureHandle::nullHandle : builder.ReadTexture(colorBuffer), sigma};
  builder.SetSource(blurred);
  builder.SetMaterial(material, copyToInput ? kRecipe.upsamplePass : kCombinePass);
  builder.SetSetupFunc([](GaussianBlurFinalCombinePassData& data, BlitGraphContext& context) {
    context.cmd.SetGlobalFloat("_GaussianBlur_Weight", MipmapGaussianBlur::CalcBlendWeight(data.standardDeviation, 0));
    if (data.input.IsValid()) context.cmd.SetGlobalTexture("_OriginTex", data.input);
  });
  return builder.SetColorDestination(copyToInput ? colorBuffer : pyramid.CreateOutput("Gaussian Blur RT"),
                                     !copyToInput);
}

}  // namespace Tessaroc::Rendering
