#pragma once

#include "host/gfx/camera.h"
#include "host/gfx/material.h"
#include "render/graph/handles.h"
#include "render/graph/pass.h"
#include "render/post/grading_components.h"

namespace Host {
class VolumeStack;
}

namespace Tessaroc::Rendering {

class RenderGraph;

/// Bakes all of a camera's grading and tonemapping into a colour cube, laid out as a strip of squares.
namespace ColorGradingLutPass {

inline constexpr int lutSize = 32;

/// Read from the stack while recording, since the next camera overwrites it.
struct ColorGradingLutPassData {
  int lutHeight;
  Host::Vec3 colorBalance;
  Host::TextureView master;
  Host::TextureView red;
  Host::TextureView green;
  Host::TextureView blue;
  Host::TextureView hueVsHue;
  Host::TextureView hueVsSat;
  Host::TextureView lumVsSat;
  Host::TextureView satVsSat;
  Host::Vec3 hueSatCon;
  float postExposure;
  Host::Color colorFilter;
  Host::Vec3 channelMixerRed;
  Host::Vec3 channelMixerGreen;
  Host::Vec3 channelMixerBlue;
  Host::Vec3 lift;
  Host::Vec3 gamma;
  Host::Vec3 gain;
  Host::Vec4 splitShadows;
  Host::Vec3 splitHighlights;
  TonemappingMode tonemappingMode;
  Host::Vec4 shadowsHighlightsLimits;
  Host::Vec3 shadows;
  Host::Vec3 midtones;
  Host::Vec3 highlights;
};

/// The camera is not consulted.
TextureHandle Add(RenderGraph& graph, const Host::Camera& camera, Host::VolumeStack& stack,
                  const Host::Material* material);

/// Hands the baker its values, and publishes those with which the composite samples the table.
void RenderColorGradingLut(ColorGradingLutPassData& passData, BlitGraphContext& context);

}  // namespace ColorGradingLutPass
}  // namespace Tessaroc::Rendering
