#pragma once

#include <array>
#include <string_view>

#include "host/gfx/camera.h"
#include "host/gfx/material.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

class PostProcessQuality;
class RenderGraph;
struct HBAO;

/// Horizon-based ambient occlusion. Depth and normals are split 2 x 2 into four layers, each of which is marched with a
/// jitter of its own; the four results are merged and darken the colour buffer in place.
namespace HBAOPass {

inline constexpr int MaxRayMarchingDirectionCount = 8;

struct HBAOParameters {
  Host::Vec4 uvToView;            ///< Scale and offset to view x and y at depth 1, for a v that runs downwards.
  Host::Vec4 sourceResTexelSize;  ///< z is the number of source texels along the side of a layer's texel.
  Host::Vec4 layerResTexelSize;   ///< zw is the size.
  float intensity;
  float maxPixelRadius;
  float angleBiasValue;
  float aoMultiplier;
  float maxDistance;
  float distanceFalloff;
  float radius;  ///< In texels of a layer, at depth 1.
  float negInvRadius2;
  int rayMarchingStepCount;
  int rayMarchingDirectionCount;
  int downFactor;
};

struct HBAOPassOutput {
  TextureHandle colorBuffer;
};

using Layers = std::array<TextureHandle, 4>;

/// Whether the device has the formats.
bool Valid();

/// For a source of `sourceWidth` x `sourceHeight`, split into layers of `deWidth` x `deHeight` by `deinterleaveFactor`
/// after reducing it by `downFactor`.
HBAOParameters PrepareHBAOParameters(const HBAO& hbao, const PostProcessQuality& quality, const Host::Camera& camera,
                                     int sourceWidth, int sourceHeight, int deWidth, int deHeight,
                                     int deinterleaveFactor, int downFactor);

/// With `attemptReduceSwitchRT` the last pass also binds the depth buffer, as the geometry after it will.
HBAOPassOutput Add(RenderGraph& graph, const Host::Camera& camera, const HBAO& hbao, const Host::Material* material,
                   const PostProcessQuality& quality, TextureHandle colorBuffer, TextureHandle depthBuffer,
                   TextureHandle normalBuffer, bool attemptReduceSwitchRT);

/// Splits `source` into the four layers, each taking every second texel of the reduced image from its own offset.
void Deinterleave2x2(std::string_view name, int shaderPass, RenderGraph& graph, const Host::Material* material,
                     TextureHandle source, const Layers& layers, TextureHandle depthHolder, int downFactor,
                     Host::Vec4 sourceResTexelSize, Host::Vec4 layerResTexelSize);
void DeinterleaveDepth2x2(RenderGraph& graph, const Host::Material* material, TextureHandle source,
                          const Layers& layers, TextureHandle depthHolder, int downFactor,
                          Host::Vec4 sourceResTexelSize, Host::Vec4 layerResTexelSize);
void DeinterleaveNormal2x2(RenderGraph& graph, const Host::Material* material, TextureHandle source,
                           const Layers& layers, TextureHandle depthHolder, int downFactor,
                           Host::Vec4 sourceResTexelSize, Host::Vec4 layerResTexelSize);

/// Marches layer `index` into its slice of `aoArray`. Throws ArgumentOutOfRangeError unless the index is 0 to 3 and the
/// parameters have 3 to 8 directions.
void DeinterleaveAOPass(RenderGraph& graph, const Host::Material* material, TextureHandle depthLayer,
                        TextureHandle normalLayer, TextureHandle aoArray, const HBAOParameters& parameters, int index);

}  // namespace HBAOPass
}  // namespace Tessaroc::Rendering
