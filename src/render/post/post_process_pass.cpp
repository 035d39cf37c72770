/*
 * Decides which effects run for a camera and chains them through one colour handle. An effect
 * reads the current handle and returns the one to go on with; a skipped effect leaves it
 * unchanged, so later steps need not know what ran before. Ambient occlusion has an entry point of
 * its own, because it comes before the transparent geometry, while the other effects end in the
 * composite of UberPass.
 */
#include "render/post/post_process_pass.h"

#include "render/post/bloom_pass.h"
#include "render/post/blur_passes.h"
#include "render/post/effect_components.h"
#include "render/post/hbao_pass.h"
#include "render/post/uber_pass.h"

namespace Tessaroc::Rendering {

// These conditions must not become narrower than those of OpaquePostProcessPass::Add, or occlusion
// would run for a camera that was told it needs no normals. The stack is not touched when
// post-processing is off.
bool PassUtilities::NeedNormalBuffer(bool postProcessEnabled, Host::VolumeStack& stack,
                                     const PostProcessQuality& quality) {
  return postProcessEnabled && quality.HBAOEnabled && stack.GetComponent<HBAO>().IsActive();
}

TextureHandle OpaquePostProcessPass::Add(RenderGraph& graph, const Host::Camera& camera, Host::VolumeStack& stack,
                                         const PostProcessMaterials& materials, const PostProcessQuality& quality,
                                         TextureHandle colorBuffer, TextureHandle depthBuffer,
                                         TextureHandle normalBuffer, bool attemptReduceSwitchRT) {
  const HBAO& hbao = stack.GetComponent<HBAO>();
  // The device is asked last, only for an effect that is switched on and active.
  if (!quality.HBAOEnabled || !hbao.IsActive() || !HBAOPass::Valid()) return colorBuffer;
  const HBAOPass::HBAOPassOutput output = HBAOPass::Add(graph, camera, hbao, materials.hbao.get(), quality, colorBuffer,
                                                        depthBuffer, normalBuffer, attemptReduceSwitchRT);
  return output.colorBuffer;
}

ScriptableRendererOutput PostProcessPass::Add(RenderGraph& graph, const Host::Camera& camera, Host::VolumeStack& stack,
                                              const PostProcessMaterials& materials,
                                              const PostProcessResources& resources, const PostProcessQuality& quality,
                                              const PostProcessPassParameters& parameters) {
  TextureHandle color = parameters.colorBuffer;
  if (const auto& dof = stack.GetComponent<DepthOfField>(); quality.DepthOfFieldEnabled && dof.IsActive()) {
    color = DepthOfFieldPass::Add(false, graph, camera, dof, materials.gaussianDepthOfField.get(), color,
                                  parameters.depthBuffer);
  }
  // Blurs what depth of field returned, or the original colour if that was skipped.
  if (const auto& blur = stack.GetComponent<GaussianBlur>(); quality.GaussianBlurEnabled && blur.IsActive()) {
    color = GaussianBlurPass::Add(false, graph, camera, materials.gaussianBlur.get(), blur, color);
  }
  // Bloom does not replace the colour: the composite receives both. The handle stays invalid when
  // bloom is off, which is how UberPass recognises that.
  TextureHandle bloom;
  if (const auto& settings = stack.GetComponent<Bloom>(); quality.BloomEnabled && settings.IsActive()) {
    bloom = BloomPass::Add(graph, camera, settings, materials.bloom.get(), color);
  }
  // Runs even with all effects off, since this pass is what writes the camera's target or the
  // buffer for the next camera.
  return UberPass::Add(graph, camera, stack, materials.uber.get(), resources, quality, color, parameters.depthBuffer,
                       bloom, parameters.colorGradingLut, parameters.isFinal, parameters.colorCameraTarget,
                       parameters.depthCameraTarget, parameters.nextCameraInfo, parameters.pixelRect,
                       parameters.needClear, parameters.clearColor);
}

}  // namespace Tessaroc::Rendering
