/*
 * Keeps the shared list of render requests, in the order of adding and with one entry per camera.
 */
#include "render/pipeline/render_requests.h"

#include <ranges>

namespace Tessaroc::Rendering {

void RenderRequestManager::AddRenderRequest(const Host::Ref<Host::Camera>& camera, RenderRequestFilter filter) {
  std::vector<RenderRequest>& requests = instance().m_renderRequests;
  if (!camera || std::ranges::find(requests, camera, &RenderRequest::camera) != requests.end()) return;
  requests.push_back({camera, std::move(filter)});
}

void RenderRequestManager::RemoveRenderRequest(const Host::Ref<Host::Camera>& camera) {
  if (!camera) return;
  std::vector<RenderRequest>& requests = instance().m_renderRequests;
  // A reverse iterator's base() is the element after the one it denotes, so it steps on once
  // before the erase.
  const auto last = std::ranges::find(requests | std::views::reverse, camera, &RenderRequest::camera);
  if (last != requests.rend()) requests.erase(std::next(last).base());
}

}  // namespace Tessaroc::Rendering
