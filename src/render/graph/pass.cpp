/*
 * Resets a reused pass to the defaults of its type, and answers questions about its attachments.
 * Initialize has to run before anything is declared on the pass, since it empties the lists.
 */
#include "render/graph/pass.h"

namespace Tessaroc::Rendering {

void RenderGraphPass::Initialize(PassType passType, int passIndex, std::string_view passName, void* passData) {
  type = passType;
  name = passName;
  index = passIndex;
  data = passData;
  function = nullptr;
  enableAsyncCompute = false;
  allowPassCulling = type != PassType::Setup && type != PassType::BufferSetup && type != PassType::Profiler;
  allowRendererListCulling = true;
  generateDebugData = type != PassType::Profiler;

  depthAttachment = {};
  // Clears just the slots up to the old maximum: from 2 it resets 2, 1 and 0, and ends at -1,
  // which means no colours.
  for (; colorBufferMaxIndex >= 0; --colorBufferMaxIndex) colorAttachments[colorBufferMaxIndex] = {};
  // Settings of the other types keep old values, so read them only for the matching type.
  if (type == PassType::Blit) blit = {};
  if (type == PassType::Compute) compute = {};
  if (type == PassType::Profiler) {
    profiler.sampler = kReleaseSampler;
    profiler.isBegin = true;
    profiler.groupName.clear();
  }

  for (const RenderGraphResourceType resourceType : kResourceTypes) {
    resourceReadLists[resourceType].clear();
    resourceWriteLists[resourceType].clear();
    transientResourceList[resourceType].clear();
  }
  usedRendererListList.clear();
}

bool RenderGraphPass::HasResolveTarget() const {
  return depthAttachment.resolveTarget.IsValid() ||
         std::ranges::any_of(Colors(), [](const auto& color) { return color.resolveTarget.IsValid(); });
}

bool RenderGraphPass::DisablesNativeRenderPass() const {
  // An unset attachment has tag 0, so it does not count.
  return depthAttachment.texture.IsBackbuffer() ||
         std::ranges::any_of(Colors(), [](const auto& color) { return color.texture.IsBackbuffer(); });
}

}  // namespace Tessaroc::Rendering
