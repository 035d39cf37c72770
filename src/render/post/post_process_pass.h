#pragma once

#include "render/post/post_process_assets.h"
#include "render/post/post_process_parameters.h"

// What a scene renderer calls for a camera that has post-processing on.
namespace Tessaroc::Rendering {

namespace PassUtilities {
/// Whether ambient occlusion is wanted, which alone reads normals.
bool NeedNormalBuffer(bool postProcessEnabled, Host::VolumeStack& stack, const PostProcessQuality& quality);
}  // namespace PassUtilities

/// Between the opaque and the transparent geometry: ambient occlusion. Returns the colour buffer to go on with.
namespace OpaquePostProcessPass {
TextureHandle Add(RenderGraph& graph, const Host::Camera& camera, Host::VolumeStack& stack,
                  const PostProcessMaterials& materials, const PostProcessQuality& quality, TextureHandle colorBuffer,
                  TextureHandle depthBuffer, TextureHandle normalBuffer, bool attemptReduceSwitchRT = false);
}  // namespace OpaquePostProcessPass

/// After all geometry: depth of field, blur, bloom and the final composite, whose result it returns.
namespace PostProcessPass {
ScriptableRendererOutput Add(RenderGraph& graph, const Host::Camera& camera, Host::VolumeStack& stack,
                             const PostProcessMaterials& materials, const PostProcessResources& resources,
                             const PostProcessQuality& quality, const PostProcessPassParameters& parameters);
}  // namespace PostProcessPass

}  // namespace Tessaroc::Rendering
