#pragma once

#include "host/gfx/material.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

class RenderGraph;
struct Bloom;

/// Spreads what is brighter than a threshold over a pyramid, and publishes the result for the final composite.
namespace BloomPass {

inline constexpr int MaxBloomMipCount = 16;

/// Colours and levels are linear.
struct BloomParameters {
  const Host::Material* material;
  Host::Vec4 threshold;  ///< With its knee k: t, t - k, 2k and 0.25 / k.
  int iterations;
  float sampleScale;
  float clampMax;
  Host::Vec4 uberBloomParams;  ///< The tint, and the strength in w.
  Host::TextureView dirtTexture;
  Host::Vec4 dirtScaleOffset;  ///< Crops the dirt to the shape of the screen.
  float dirtIntensity;
};

BloomParameters PrepareBloomParameters(const Bloom& bloom, const Host::Material* material, int sourceWidth,
                                       int sourceHeight);

/// The bloom at half the size of the colour buffer, which is only read. The null handle when `bloom` is not active.
TextureHandle Add(RenderGraph& graph, const Bloom& bloom, const Host::Material* material, TextureHandle colorBuffer);

}  // namespace BloomPass
}  // namespace Tessaroc::Rendering
