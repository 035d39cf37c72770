#pragma once

#include "render/data/renderer.h"

namespace Tessaroc::Rendering {

/// What a scene renderer hands the post-processing chain for one camera.
struct PostProcessPassParameters {
  TextureHandle colorBuffer;
  TextureHandle depthBuffer;
  TextureHandle colorGradingLut;
  bool isFinal = false;

  // For a final camera.
  TextureHandle colorCameraTarget;
  TextureHandle depthCameraTarget;
  Host::Rect pixelRect;
  bool needClear = false;  ///< Of the whole target, also outside the rectangle.
  Host::Color clearColor{0};

  // For any other.
  NextCameraInformation nextCameraInfo;
};

}  // namespace Tessaroc::Rendering
