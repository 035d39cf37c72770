#pragma once

#include "render/post/post_process_assets.h"
#include "render/post/post_process_parameters.h"

/// The final composite: bloom, the two lookup tables, vignette, chromatic aberration, film grain and lens distortion.
namespace Tessaroc::Rendering::UberPass {

/// Returns the camera's targets for a final camera. Otherwise it returns a new colour buffer, with a depth buffer when
/// the next camera can go on drawing into the pair. Throws ArgumentOutOfRangeError for a grain that `resources` has no
/// entry for.
ScriptableRendererOutput Add(RenderGraph& graph, const Host::Camera& camera, Host::VolumeStack& stack,
                             const Host::Material* material, const PostProcessResources& resources,
                             const PostProcessQuality& quality, TextureHandle bloomOutput,
                             const PostProcessPassParameters& parameters);

}  // namespace Tessaroc::Rendering::UberPass
