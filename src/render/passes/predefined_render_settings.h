/*
 * Holds the shader passes, queue ranges, sort orders and per-object data flags from which renderer
 * lists are described. The order for opaque and depth-only drawing is chosen at run time from the
 * device's capabilities; the rest is fixed at compile time.
 */
#pragma once

#include "host/gfx/device_caps.h"
#include "host/gfx/renderer_list.h"

/// What the renderers' lists draw, and in which order.
namespace Tessaroc::Rendering::PredefinedRenderSettings {

namespace SortBy = Host::SortBy;
namespace PerObject = Host::PerObject;

inline constexpr Host::PassTags DepthOnlyShaderIds{"DepthOnly"};
inline constexpr Host::PassTags OpaqueShaderIds{"KeshForward", "DefaultUnlit"};
inline constexpr Host::PassTags TransparentShaderIds{"DepthOnly", "Transparent", "KeshForward", "DefaultUnlit"};
/// Those of shaders that were not written for this pipeline, which are drawn as errors.
inline constexpr Host::PassTags LegacyShaderIds{"Always", "ForwardBase",  "PrepassBase",
                                                "Vertex", "VertexLMRGBM", "VertexLM"};

// Queue 2000 falls in the opaque range and 3000 in the transparent one; 2700 is in neither, so a
// list limited to these ranges skips it.
inline constexpr Host::QueueRange OpaqueRenderQueueRange{1000, 2500};
inline constexpr Host::QueueRange TransparentRenderQueueRange{2900, 3100};

// Near objects come first, so that the depth test can reject what they hide before it is shaded.
inline constexpr uint32_t kFrontToBackSorting = SortBy::kSortingLayer | SortBy::kRenderQueue |
                                                SortBy::kQuantizedFrontToBack | SortBy::kStateChanges |
                                                SortBy::kCanvasOrder;
// Blending needs what lies behind to be drawn already, hence back to front.
inline constexpr uint32_t TransparentSortingCriteria = SortBy::kSortingLayer | SortBy::kRenderQueue |
                                                       SortBy::kBackToFront | SortBy::kStateChanges |
                                                       SortBy::kRendererPriority;

// A device that removes hidden surfaces by itself gains nothing from an order by distance.
inline uint32_t DepthOnlySortingCriteria() {
  return Host::Graphics::Caps().hiddenSurfaceRemoval ? SortBy::kStateChanges : SortBy::kQuantizedFrontToBack;
}
inline uint32_t OpaqueSortingCriteria() {
  return Host::Graphics::Caps().hiddenSurfaceRemoval ? SortBy::kStateChanges : kFrontToBackSorting;
}

inline constexpr uint32_t GPUPipelinePerObjectData = PerObject::kLightProbe | PerObject::kReflectionProbes |
                                                     PerObject::kLightmaps | PerObject::kOcclusionProbe |
                                                     PerObject::kShadowMask;
// Builds on the set above, so a flag added there arrives here too.
inline constexpr uint32_t CPUPipelinePerObjectData =
    GPUPipelinePerObjectData | PerObject::kLightData | PerObject::kLightIndices;

}  // namespace Tessaroc::Rendering::PredefinedRenderSettings
