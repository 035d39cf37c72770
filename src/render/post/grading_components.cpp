/*
 * Holds the longer activity tests of the grading components and the lists of their parameters. A
 * test compares the current values with the neutral ones exactly, without a tolerance, and one
 * difference is enough to make the component active. Describe hands the members themselves over
 * under string names, so a new member needs an entry there too.
 */
#include "render/post/grading_components.h"

namespace Tessaroc::Rendering {

using Host::Vec3;

// Grouped by output: a red row of (50, 50, 0) makes the red output the mean of the red and green
// inputs. The values stay in per cent; the table pass unpacks the rows in this order and divides
// them by 100.
std::array<Vec3, 3> ChannelMixer::Rows() const {
  return {Vec3(redOutRedIn.Value(), redOutGreenIn.Value(), redOutBlueIn.Value()),
          Vec3(greenOutRedIn.Value(), greenOutGreenIn.Value(), greenOutBlueIn.Value()),
          Vec3(blueOutRedIn.Value(), blueOutGreenIn.Value(), blueOutBlueIn.Value())};
}

// The identity in per cent, in which each output takes the whole of its own input and nothing of
// the others.
bool ChannelMixer::IsActive() const { return Rows() != std::array{Vec3(100, 0, 0), Vec3(0, 100, 0), Vec3(0, 0, 100)}; }

bool ColorAdjustments::IsActive() const {
  return postExposure.Value() != 0 || contrast.Value() != 0 || colorFilter.Value() != Host::Color(1) ||
         hueShift.Value() != 0 || saturation.Value() != 0;
}

bool LiftGammaGain::IsActive() const {
  // The offset in w counts as well: {1, 1, 1, 0.1} is active although its tint is neutral.
  return lift.Value() != kNeutralWheel || gamma.Value() != kNeutralWheel || gain.Value() != kNeutralWheel;
}

bool ShadowsMidtonesHighlights::IsActive() const {
  // The four limits are left out, since they only say where the wheels apply and neutral wheels
  // change nothing anywhere.
  return shadows.Value() != kNeutralWheel || midtones.Value() != kNeutralWheel || highlights.Value() != kNeutralWheel;
}

void ChannelMixer::Describe(Host::VolumeParameters& parameters) {
  parameters("redOutRedIn", redOutRedIn)("redOutGreenIn", redOutGreenIn)("redOutBlueIn", redOutBlueIn);
  parameters("greenOutRedIn", greenOutRedIn)("greenOutGreenIn", greenOutGreenIn)("greenOutBlueIn", greenOutBlueIn);
  parameters("blueOutRedIn", blueOutRedIn)("blueOutGreenIn", blueOutGreenIn)("blueOutBlueIn", blueOutBlueIn);
}

void ColorAdjustments::Describe(Host::VolumeParameters& parameters) {
  parameters("postExposure", postExposure)("contrast", contrast)("colorFilter", colorFilter)("hueShift", hueShift);
  parameters("saturation", saturation);
}

void ColorCurves::Describe(Host::VolumeParameters& parameters) {
  parameters("master", master)("red", red)("green", green)("blue", blue)("hueVsHue", hueVsHue)("hueVsSat", hueVsSat);
  parameters("satVsSat", satVsSat)("lumVsSat", lumVsSat);
}

void LiftGammaGain::Describe(Host::VolumeParameters& parameters) {
  parameters("lift", lift)("gamma", gamma)("gain", gain);
}

void ShadowsMidtonesHighlights::Describe(Host::VolumeParameters& parameters) {
  parameters("shadows", shadows)("midtones", midtones)("highlights", highlights)("shadowsStart", shadowsStart);
  parameters("shadowsEnd", shadowsEnd)("highlightsStart", highlightsStart)("highlightsEnd", highlightsEnd);
}

void SplitToning::Describe(Host::VolumeParameters& parameters) {
  parameters("shadows", shadows)("highlights", highlights)("balance", balance);
}

void Tonemapping::Describe(Host::VolumeParameters& parameters) { parameters("mode", mode); }

void WhiteBalance::Describe(Host::VolumeParameters& parameters) {
  parameters("temperature", temperature)("tint", tint);
}

}  // namespace Tessaroc::Rendering
