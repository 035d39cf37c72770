#pragma once

namespace Tessaroc::Rendering {

struct RenderGraphDebugParams {
  bool clearRenderTargetsAtCreation = false;  ///< To magenta, unless the description asks for a clear.
  bool clearRenderTargetsAtRelease = false;
  bool disablePassCulling = false;
  bool immediateMode = false;  ///< Each pass runs as soon as its builder is disposed.
  bool enableLogging = false;
  // Each of these writes its log at the end of the frame, and switches itself off.
  bool logFrameInformation = false;
  bool logResources = false;
};

}  // namespace Tessaroc::Rendering
