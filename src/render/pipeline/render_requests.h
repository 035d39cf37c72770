#pragma once

#include <vector>

#include "base/delegate.h"
#include "host/gfx/camera.h"

namespace Tessaroc::Rendering {

using RenderRequestFilter = Delegate<bool(Host::Camera& camera, Host::Camera& baseCamera)>;

struct RenderRequest {
  Host::Ref<Host::Camera> camera;
  RenderRequestFilter filter;  ///< Without one, the camera is drawn for every base camera.
};

/// Cameras outside any stack that are drawn into a base camera's target ahead of it, in the order of their requests.
class RenderRequestManager {
 public:
  static RenderRequestManager& instance() { return Global<RenderRequestManager>(); }

  // Both ignore a camera that is gone. A camera that has a request keeps it.
  static void AddRenderRequest(const Host::Ref<Host::Camera>& camera, RenderRequestFilter filter = {});
  static void RemoveRenderRequest(const Host::Ref<Host::Camera>& camera);

  const std::vector<RenderRequest>& RenderRequests() const { return m_renderRequests; }

 private:
  std::vector<RenderRequest> m_renderRequests;
};

}  // namespace Tessaroc::Rendering
