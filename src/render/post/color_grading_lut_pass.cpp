#include "render/post/color_grading_lut_pass.h"

#include "host/gfx/color_grading.h"
#include "host/gfx/render_settings.h"
#include "render/graph/render_graph.h"
#include "render/passes/image_desc.h"
#include "render/post/grading_components.h"

namespace Tessaroc::Rendering::ColorGradingLutPass {

using Host::PropertyBlock;
using Host::Vec4;
namespace Grading = Host::ColorGrading;

namespace {

constexpr float kSize = lutSize;

struct ColorGradingLutPassData {
  PropertyBlock values;  // Filled while recording, since the next camera overwrites the stack.
  float postExposure;
  TonemappingMode tonemappingMode;
};

void SetValues(PropertyBlock& block, const WhiteBalance& balance) {
  block.SetVector("_ColorBalance", {Grading::WhiteBalance(balance.temperature.Value(), balance.tint.Value()), 0});
}

void SetValues(PropertyBlock& block, const ColorAdjustments& adjustments) {
  block.SetVector("_ColorFilter", Host::SrgbToLinear(adjustments.colorFilter.Value()));
  block.SetVector("_HueSatCon", {adjustments.hueShift.Value() / 360, adjustments.saturation.Value() / 100 + 1,
                                 adjustments.contrast.Value() / 100 + 1, 0});
}

void SetValues(PropertyBlock& block, const ChannelMixer& mixer) {
  const auto [red, green, blue] = mixer.Rows();
  block.SetVector("_ChannelMixerRed", {red / 100.f, 0});
  block.SetVector("_ChannelMixerGreen", {green / 100.f, 0});
  block.SetVector("_ChannelMixerBlue", {blue / 100.f, 0});
}

void SetValues(PropertyBlock& block, const LiftGammaGain& wheels) {
  const auto [lift, gamma, gain] =
      Grading::PrepareLiftGammaGain(wheels.lift.Value(), wheels.gamma.Value(), wheels.gain.Value());
  block.SetVector("_Lift", {lift, 0});
  block.SetVector("_Gamma", {gamma, 0});
  block.SetVector("_Gain", {gain, 0});
}

void SetValues(PropertyBlock& block, const ShadowsMidtonesHighlights& ranges) {
  block.SetVector("_Shadows", {Grading::PrepareTonalRange(ranges.shadows.Value()), 0});
  block.SetVector("_Midtones", {Grading::PrepareTonalRange(ranges.midtones.Value()), 0});
  block.SetVector("_Highlights", {Grading::PrepareTonalRange(ranges.highlights.Value()), 0});
  block.SetVector("_ShaHiLimits", {ranges.shadowsStart.Value(), ranges.shadowsEnd.Value(),
                                   ranges.highlightsStart.Value(), ranges.highlightsEnd.Value()});
}

void SetValues(PropertyBlock& block, const SplitToning& toning) {
  const auto [shadows, highlights] =
      Grading::PrepareSplitToning(toning.shadows.Value(), toning.highlights.Value(), toning.balance.Value());
  block.SetVector("_SplitShadows", shadows);
  block.SetVector("_SplitHighlights", {highlights, 0});
}

void SetValues(PropertyBlock& block, const ColorCurves& curves) {
  block.SetTexture("_CurveMaster", curves.master.Value().GetTexture());
  block.SetTexture("_CurveRed", curves.red.Value().GetTexture());
  block.SetTexture("_CurveGreen", curves.green.Value().GetTexture());
  block.SetTexture("_CurveBlue", curves.blue.Value().GetTexture());
  block.SetTexture("_CurveHueVsHue", curves.hueVsHue.Value().GetTexture());
  block.SetTexture("_CurveHueVsSat", curves.hueVsSat.Value().GetTexture());
  block.SetTexture("_CurveSatVsSat", curves.satVsSat.Value().GetTexture());
  block.SetTexture("_CurveLumVsSat", curves.lumVsSat.Value().GetTexture());
}

void RenderColorGradingLut(ColorGradingLutPassData& data, BlitGraphContext& context) {
  // One name with two values: the baker's in the block, and as a global those that the composite samples with.
  data.values.SetVector("_Lut_Params", {kSize, 0.5f / (kSize * kSize), 0.5f / kSize, kSize / (kSize - 1)});
  context.cmd.SetGlobalVector("_Lut_Params", {1 / (kSize * kSize), 1 / kSize, kSize - 1, data.postExposure});
  context.cmd.SetShaderKeyword("_TONEMAP_ACES", data.tonemappingMode == TonemappingMode::ACES);
  context.cmd.SetShaderKeyword("_TONEMAP_NEUTRAL", data.tonemappingMode == TonemappingMode::Neutral);
  context.cmd.SetMaterialPropertyBlock(data.values);
}

}  // namespace

TextureHandle Add(RenderGraph& graph, Host::VolumeStack& stack, const Host::Material* material) {
  auto builder = graph.AddBlitPass<ColorGradingLutPassData>("Color Grading Lut");
  ColorGradingLutPassData& data = builder.Data();
  SetValues(data.values, stack.GetComponent<WhiteBalance>());
  SetValues(data.values, stack.GetComponent<ColorCurves>());
  SetValues(data.values, stack.GetComponent<ColorAdjustments>());
  SetValues(data.values, stack.GetComponent<ChannelMixer>());
  SetValues(data.values, stack.GetComponent<LiftGammaGain>());
  SetValues(data.values, stack.GetComponent<SplitToning>());
  SetValues(data.values, stack.GetComponent<ShadowsMidtonesHighlights>());
  data.postExposure = std::exp2(stack.GetComponent<ColorAdjustments>().postExposure.Value());
  data.tonemappingMode = stack.GetComponent<Tonemapping>().mode.Value();

  builder.SetMaterial(material, 0);
  builder.SetSetupFunc(RenderColorGradingLut);
  const TextureDesc lutDesc =
      ImageDesc("Color Grading Lut", {lutSize * lutSize, lutSize}, VerifiedGraphicsFormat::R8G8B8A8_UNorm);
  return builder.SetColorDestination(graph.CreateTexture(lutDesc), true);
}

}  // namespace Tessaroc::Rendering::ColorGradingLutPass
