#pragma once

#include "render/data/renderer.h"

namespace Tessaroc::Rendering {

/// What a scene renderer hands the post-processing chain for one camera.
struct PostProcessPassParameters {
  /// For the last camera of a stack.
  PostProcessPassParameters(TextureHandle color, TextureHandle depth, TextureHandle lut, TextureHandle colorTarget,
                            TextureHandle depthTarget, Host::Rect rect, bool clear, Host::Color clearWith)
      : pixelRect(rect),
        colorBuffer(color),
        depthBuffer(depth),
        colorGradingLut(lut),
        isFinal(true),
        colorCameraTarget(colorTarget),
        depthCameraTarget(depthTarget),
        needClear(clear),
        clearColor(clearWith) {}

  /// For any other.
  PostProcessPassParameters(TextureHandle color, TextureHandle depth, TextureHandle lut, TextureHandle colorTarget,
                            TextureHandle depthTarget, const NextCameraInformation& next)
      : colorBuffer(color),
        depthBuffer(depth),
        colorGradingLut(lut),
        colorCameraTarget(colorTarget),
        depthCameraTarget(depthTarget),
        nextCameraInfo(next) {}

  Host::Rect pixelRect;  ///< The last camera's, on its target.
  TextureHandle colorBuffer;
  TextureHandle depthBuffer;
  TextureHandle colorGradingLut;
  bool isFinal = false;
  TextureHandle colorCameraTarget;
  TextureHandle depthCameraTarget;
  NextCameraInformation nextCameraInfo;
  bool needClear = false;  ///< Of the whole target, also outside the rectangle.
  Host::Color clearColor{0};
};

}  // namespace Tessaroc::Rendering
