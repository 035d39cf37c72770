#pragma once

#include <vector>

#include "base/event.h"
#include "host/gfx/camera.h"

namespace Host {

class RenderContext;

using CameraList = std::vector<Ref<Camera>>;

/// Draws the frames. The current PipelineAsset makes it, and it is replaced when that changes or goes.
class RenderPipeline {
 public:
  virtual ~RenderPipeline() = default;

  /// May reorder the cameras.
  virtual void Render(RenderContext& context, CameraList& cameras) = 0;
};

/// A pipeline raises these.
struct RenderEvents {
  Tessaroc::Event<void(RenderContext&, const CameraList&)> beginFrame;
  Tessaroc::Event<void(RenderContext&, const CameraList&)> endFrame;
  Tessaroc::Event<void(RenderContext&, Camera&)> beginCamera;
  Tessaroc::Event<void(RenderContext&, Camera&)> endCamera;
};

namespace Graphics {

RenderEvents& Events();

/// Made on demand. Null without a current pipeline asset, and when that failed to make one.
RenderPipeline* CurrentPipeline();

/// Draws one camera now, enabled or not. Throws InvalidOperationError while the pipeline is drawing.
void RenderCamera(Camera& camera);

// For the application.
void RegisterTypes();
void ApplyBuiltInSettings();
/// Draws the enabled cameras and presents. An exception from the pipeline becomes a console entry.
void RenderFrame();
void DestroyPipeline();

}  // namespace Graphics
}  // namespace Host
