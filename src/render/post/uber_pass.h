#pragma once

#include "render/graph/pass.h"
#include "render/post/post_process_assets.h"
#include "render/post/post_process_parameters.h"

/// The final composite: bloom, the two lookup tables, vignette, chromatic aberration, film grain and lens distortion.
namespace Tessaroc::Rendering::UberPass {

/// The values of one composite, taken from the volume stack while it records, since the next camera overwrites that.
/// A field that its effect's flag leaves off keeps what the last user left.
struct UberPassData {
  TextureHandle bloomOutput;
  TextureHandle colorGradingLut;
  Host::Ref<Host::Texture> userLookup;
  float contribute = 0;
  Host::Vec4 vignette_params1{0};
  Host::Vec4 vignette_params2{0};
  bool chromaticAberration = false;
  float chromaParams = 0;
  bool filmGrain = false;
  Host::Ref<Host::Texture> grainTexture;
  Host::Vec4 grainTilingParams{0};
  Host::Vec2 grainParams{0};
  bool lensDistortion = false;
  Host::Vec4 distortionParams1{0};
  Host::Vec4 distortionParams2{0};
  Host::Rect pixelRect;
  bool isFinal = false;
};

/// Returns the camera's targets for a final camera. Otherwise it returns a new colour buffer, with a depth buffer when
/// the next camera can go on drawing into the pair. Throws ArgumentOutOfRangeError for a grain that `resources` has no
/// entry for.
ScriptableRendererOutput Add(RenderGraph& graph, const Host::Camera& camera, Host::VolumeStack& stack,
                             const Host::Material* material, const PostProcessResources& resources,
                             const PostProcessQuality& quality, TextureHandle colorBuffer, TextureHandle depthBuffer,
                             TextureHandle bloomOutput, TextureHandle colorGradingLut, bool isFinal,
                             TextureHandle colorCameraTarget, TextureHandle depthCameraTarget,
                             const NextCameraInformation& nextCameraInfo, Host::Rect pixelRect, bool needClear,
                             Host::Color clearColor);

/// What the composite runs before it draws: the values go into a block of the pass's own, the keywords are global.
void SetupUber(UberPassData& passData, BlitGraphContext& context);

}  // namespace Tessaroc::Rendering::UberPass
