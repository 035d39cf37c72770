#include "render/pipeline/render_requests.h"

namespace Tessaroc::Rendering {

void RenderRequestManager::AddRenderRequest(const Host::Ref<Host::Camera>& camera, RenderRequestFilter filter) {
  std::vector<RenderRequest>& requests = instance().m_renderRequests;
  if (!camera || std::ranges::find(requests, camera, &RenderRequest::camera) != requests.end()) return;
  requests.push_back({camera, std::move(filter)});
}

void RenderRequestManager::RemoveRenderRequest(const Host::Ref<Host::Camera>& camera) {
  if (camera) std::erase_if(instance().m_renderRequests, [&](const auto& request) { return request.camera == camera; });
}

}  // namespace Tessaroc::Rendering
