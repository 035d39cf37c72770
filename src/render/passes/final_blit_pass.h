#pragma once

#include "host/gfx/camera.h"
#include "host/gfx/material.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

class RenderGraph;

/// Copies a camera's colour into its target, with the flip and the sRGB conversion that a back buffer may need.
namespace FinalBlitPass {

struct FinalBlitPassParameters {
  FinalBlitPassParameters() = default;
  FinalBlitPassParameters(TextureHandle source, TextureHandle colorDestination, TextureHandle depthDestination,
                          const Host::Material* mat, Host::Rect pixelRect, bool needClear, Host::Color clearColor)
      : pixelRect(pixelRect),
        source(source),
        colorDestination(colorDestination),
        depthDestination(depthDestination),
        mat(mat),
        needClear(needClear),
        clearColor(clearColor) {}

  Host::Rect pixelRect;
  TextureHandle source;
  TextureHandle colorDestination;
  TextureHandle depthDestination;
  const Host::Material* mat = nullptr;
  bool needClear = false;  ///< Of the whole destination, also outside the rectangle.
  Host::Color clearColor{0};
};

void Add(RenderGraph& graph, const Host::Camera& camera, const FinalBlitPassParameters& parameters);

/// Whether the camera's image is turned over on its way into a back buffer.
bool NeedsFlip(const Host::Camera& camera);

}  // namespace FinalBlitPass
}  // namespace Tessaroc::Rendering
