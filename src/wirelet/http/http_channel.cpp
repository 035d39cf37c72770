#include "wirelet/http/http_channel.h"

namespace WireletHelper {

using Host::Http::Response;

void HttpChannel::Send(Host::Http::Request request, Callback done) {
  const uint64_t id = ++m_sentCount;
  m_pending[id] = Host::Http::Send(std::move(request), [this, life = Life(), id, done](Response& response) {
    if (!life || m_pending.erase(id) == 0) {
      response = {.failure = Host::Http::Failure::Cancelled, .error = "the request was cancelled"};
    }
    done(response);
  });
}

void HttpChannel::CancelPendingRequests() {
  for (const auto& [id, call] : std::exchange(m_pending, {})) call.Cancel();
}

}  // namespace WireletHelper
