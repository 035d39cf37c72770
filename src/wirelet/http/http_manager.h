#pragma once

#include "core/modules/lazy_singleton.h"
#include "wirelet/http/http_agents.h"

namespace WireletHelper::Http {

/// One agent of each kind under one time-out: what the toolkit's manager and the framework's module share.
class HttpAgents {
 public:
  void PostHttpRequest(const std::string& url, const TextMap& header, Bytes postData, HttpCallback callback);
  void GetHttpRequest(const std::string& url, const TextMap& header, const TextMap& args, HttpCallback callback);

  // These go through the scene component, which is made when there is none.
  void PostMorvaWebRequest(std::string url, TextMap header, Bytes postData, HttpCallback callback);
  void GetMorvaWebRequest(std::string url, TextMap header, const TextMap& args, HttpCallback callback);
  void AddMorvaHttpAgent();

  /// Sets TimeoutSeconds and passes it on to the agents. Throws ArgumentOutOfRangeError below 1.
  void SetTimeoutSecond(int seconds);

  /// For agents made from now on.
  int TimeoutSeconds = 15;
  Http::HttpAgent HttpAgent;
  Host::Ref<MorvaHttpAgent> HttpAgent_Morva;

 protected:
  void MakeClientAgent();
  void ReleaseAgents();

 private:
  MorvaHttpAgent& SceneAgent();
};

class HttpManager final : public HttpAgents, public Tessaroc::Framework::Base::Singleton<HttpManager> {
 public:
  /// Ends both agents. The scene component comes back when it is needed; the client agent does not.
  void Dispose() { ReleaseAgents(); }

 private:
  friend Tessaroc::Access;
  HttpManager() = default;
};

}  // namespace WireletHelper::Http
