#pragma once

#include <map>

#include "host/net/http.h"

namespace WireletHelper {

/// Requests that call back, and that can be cancelled together. Destroying it cancels them. Main thread only.
class HttpChannel : public Tessaroc::Trackable {
 public:
  using Callback = Tessaroc::Delegate<void(Host::Http::Response&)>;

  ~HttpChannel() { CancelPendingRequests(); }

  /// `done` runs once, in a later frame, also after a cancellation.
  void Send(Host::Http::Request request, Callback done);

  /// Their callbacks are given Failure::Cancelled, even where the answer was already on its way to them.
  void CancelPendingRequests();

 private:
  std::map<uint64_t, Host::Http::Call> m_pending;
  uint64_t m_sentCount = 0;
};

}  // namespace WireletHelper
