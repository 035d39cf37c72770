/*
 * Copies a camera's grading settings out of the volume stack into plain pass data and hands them
 * to the material that draws the table. Add runs while the graph is recorded: it declares the
 * target, fills the data and returns the handle. RenderColorGradingLut, registered as the setup
 * function, takes its settings from that data alone, so a new setting needs both a line in a Fill
 * overload and a binding further down. Units are converted in the Fill step; the binding step
 * passes the numbers on unchanged.
 */
#include "render/post/color_grading_lut_pass.h"

#include "host/gfx/color_grading.h"
#include "host/gfx/render_settings.h"
#include "render/graph/render_graph.h"
#include "render/passes/image_desc.h"

namespace Tessaroc::Rendering::ColorGradingLutPass {

using Host::Vec4;
namespace Grading = Host::ColorGrading;

namespace {

// Normalized eight-bit channels hold 0 to 1 in steps of 1/255, so whatever the baker writes
// outside that range is clamped.
constexpr VerifiedGraphicsFormat hdrLutFormat = VerifiedGraphicsFormat::R8G8B8A8_UNorm;

void Fill(ColorGradingLutPassData& data, const ColorCurves& curves) {
  data.master = curves.master.Value().GetTexture();
  data.red = curves.red.Value().GetTexture();
  data.green = curves.green.Value().GetTexture();
  data.blue = curves.blue.Value().GetTexture();
  data.hueVsHue = curves.hueVsHue.Value().GetTexture();
  data.hueVsSat = curves.hueVsSat.Value().GetTexture();
  data.lumVsSat = curves.lumVsSat.Value().GetTexture();
  data.satVsSat = curves.satVsSat.Value().GetTexture();
}

void Fill(ColorGradingLutPassData& data, const ColorAdjustments& adjustments, const ChannelMixer& mixer) {
  // Degrees become a fraction of a full turn and the percentages become factors around 1: a shift
  // of 90, a saturation of -100 and a contrast of 50 give {0.25, 0, 1.5}.
  data.hueSatCon = {adjustments.hueShift.Value() / 360, adjustments.saturation.Value() / 100 + 1,
                    adjustments.contrast.Value() / 100 + 1};
  data.colorFilter = Host::SrgbToLinear(adjustments.colorFilter.Value());
  // Stops become a linear factor: 0 gives 1, 2 gives 4 and -1 gives 0.5. It is not among the
  // baker's values but goes out in the w of the global _Lut_Params.
  data.postExposure = std::exp2(adjustments.postExposure.Value());
  const auto [red, green, blue] = mixer.Rows();
  // From per cent to shares, so that the resting row (100, 0, 0) becomes (1, 0, 0).
  data.channelMixerRed = red / 100.f;
  data.channelMixerGreen = green / 100.f;
  data.channelMixerBlue = blue / 100.f;
}

void Fill(ColorGradingLutPassData& data, const LiftGammaGain& wheels, const SplitToning& toning) {
  const Grading::LiftGammaGain prepared =
      Grading::PrepareLiftGammaGain(wheels.lift.Value(), wheels.gamma.Value(), wheels.gain.Value());
  data.lift = prepared.lift;
  data.gamma = prepared.gamma;
  data.gain = prepared.gain;
  // The balance gets no field of its own in the pass data; it reaches the shader only through the
  // two values returned here.
  const Grading::SplitToning split =
      Grading::PrepareSplitToning(toning.shadows.Value(), toning.highlights.Value(), toning.balance.Value());
  data.splitShadows = split.shadows;
  data.splitHighlights = split.highlights;
}

void Fill(ColorGradingLutPassData& data, const ShadowsMidtonesHighlights& ranges) {
  // Packed as start and end of the shadows, then of the highlights; the defaults give {0, 0.3,
  // 0.55, 1}.
  data.shadowsHighlightsLimits = {ranges.shadowsStart.Value(), ranges.shadowsEnd.Value(),
                                  ranges.highlightsStart.Value(), ranges.highlightsEnd.Value()};
  data.shadows = Grading::PrepareTonalRange(ranges.shadows.Value());
  data.midtones = Grading::PrepareTonalRange(ranges.midtones.Value());
  data.highlights = Grading::PrepareTonalRange(ranges.highlights.Value());
}

// The strings are the names by which the shader finds the values. Three-component values are
// padded with a zero w to fill a vector.
void SetValues(Host::PropertyBlock& block, const ColorGradingLutPassData& data) {
  block.SetVector("_ColorBalance", {data.colorBalance, 0});
  block.SetVector("_ColorFilter", data.colorFilter);
  block.SetVector("_ChannelMixerRed", {data.channelMixerRed, 0});
  block.SetVector("_ChannelMixerGreen", {data.channelMixerGreen, 0});
  block.SetVector("_ChannelMixerBlue", {data.channelMixerBlue, 0});
  block.SetVector("_HueSatCon", {data.hueSatCon, 0});
  block.SetVector("_Lift", {data.lift, 0});
  block.SetVector("_Gamma", {data.gamma, 0});
  block.SetVector("_Gain", {data.gain, 0});
  block.SetVector("_Shadows", {data.shadows, 0});
  block.SetVector("_Midtones", {data.midtones, 0});
  block.SetVector("_Highlights", {data.highlights, 0});
  block.SetVector("_ShaHiLimits", data.shadowsHighlightsLimits);
  block.SetVector("_SplitShadows", data.splitShadows);
  block.SetVector("_SplitHighlights", {data.splitHighlights, 0});
}

void SetCurves(Host::PropertyBlock& block, const ColorGradingLutPassData& data) {
  block.SetTexture("_CurveMaster", data.master);
  block.SetTexture("_CurveRed", data.red);
  block.SetTexture("_CurveGreen", data.green);
  block.SetTexture("_CurveBlue", data.blue);
  block.SetTexture("_CurveHueVsHue", data.hueVsHue);
  block.SetTexture("_CurveHueVsSat", data.hueVsSat);
  block.SetTexture("_CurveSatVsSat", data.satVsSat);
  block.SetTexture("_CurveLumVsSat", data.lumVsSat);
}

}  // namespace

TextureHandle Add(RenderGraph& graph, const Host::Camera& /*camera*/, Host::VolumeStack& stack,
                  const Host::Material* material) {
  auto builder = graph.AddBlitPass<ColorGradingLutPassData>("Color Grading Lut");
  // Built once, on the first call, since nothing in it depends on the camera: 32 squares of 32 by
  // 32 side by side make 1024 by 32.
  static const TextureDesc lutDesc = ImageDesc("Color Grading Lut", {lutSize * lutSize, lutSize}, hdrLutFormat);
  const TextureHandle lut = builder.SetColorDestination(graph.CreateTexture(lutDesc), true);
  builder.SetMaterial(material, 0);
  ColorGradingLutPassData& data = builder.Data();
  data.lutHeight = lutSize;

  const WhiteBalance& balance = stack.GetComponent<WhiteBalance>();
  data.colorBalance = Grading::WhiteBalance(balance.temperature.Value(), balance.tint.Value());
  // Each overload writes fields that no other one touches, so the order of these calls is free.
  Fill(data, stack.GetComponent<ColorCurves>());
  Fill(data, stack.GetComponent<ColorAdjustments>(), stack.GetComponent<ChannelMixer>());
  Fill(data, stack.GetComponent<LiftGammaGain>(), stack.GetComponent<SplitToning>());
  data.tonemappingMode = stack.GetComponent<Tonemapping>().mode.Value();
  Fill(data, stack.GetComponent<ShadowsMidtonesHighlights>());

  builder.SetSetupFunc(RenderColorGradingLut);
  return lut;
}

void RenderColorGradingLut(ColorGradingLutPassData& passData, BlitGraphContext& context) {
  // A float, so that the quotients below are not integer divisions. At 32 the baker gets {32,
  // 0.5/1024, 0.5/32, 32/31}: the size, half a texel of the strip in each direction, and the
  // factor that stretches 0 to 31/32 over 0 to 1.
  const auto size = static_cast<float>(passData.lutHeight);
  Host::PropertyBlock& block = context.renderGraphPool.GetTempMaterialPropertyBlock();
  // One name with two values: the baker's in the block, and as a global those that the composite samples with.
  block.SetVector("_Lut_Params", {size, 0.5f / (size * size), 0.5f / size, size / (size - 1)});
  SetValues(block, passData);
  SetCurves(block, passData);
  // Both keywords are set on each run, on or off, so that the choice of an earlier camera does not
  // linger. With None both are off.
  context.cmd.SetShaderKeyword("_TONEMAP_ACES", passData.tonemappingMode == TonemappingMode::ACES);
  context.cmd.SetShaderKeyword("_TONEMAP_NEUTRAL", passData.tonemappingMode == TonemappingMode::Neutral);
  context.cmd.SetMaterialPropertyBlock(block);
  // At 32 this is {1/1024, 1/32, 31} and the exposure factor: the texel size of the strip and the
  // index of the last square.
  context.cmd.SetGlobalVector("_Lut_Params", {1 / (size * size), 1 / size, size - 1, passData.postExposure});
}

}  // namespace Tessaroc::Rendering::ColorGradingLutPass
