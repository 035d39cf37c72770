#pragma once

#include "host/gfx/camera.h"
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

/// The camera is not consulted.
BloomParameters PrepareBloomParameters(const Bloom& bloom, const Host::Camera& camera, const Host::Material* material,
                                       int sourceWidth, int sourceHeight);

/// Keeps what is brighter than the threshold, up to `clampMax`, at the size of `mipsDown0`.
void Prefilter(RenderGraph& graph, TextureHandle colorBuffer, TextureHandle mipsDown0, const Host::Material* material,
               Host::Vec4 threshold, float clampMax);
/// Blends `mipDown` with the level below it, `lastUp`, into `mipUp`, and returns the handle of `mipUp`.
TextureHandle UpsampleBlit(RenderGraph& graph, TextureHandle mipDown, TextureHandle lastUp, TextureHandle mipUp,
                           const Host::Material* material, float sampleScale, int index);
/// Publishes the bloom and its values for the final composite.
void PostSetup(RenderGraph& graph, TextureHandle bloomOutput, const BloomParameters& parameters);

/// The bloom at half the size of the colour buffer, which is only read. The null handle when `bloom` is not active.
/// The camera is not consulted.
TextureHandle Add(RenderGraph& graph, const Host::Camera& camera, const Bloom& bloom, const Host::Material* material,
                  TextureHandle colorBuffer);

}  // namespace BloomPass
}  // namespace Tessaroc::Rendering
