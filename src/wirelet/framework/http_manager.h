#pragma once

#include "core/modules/framework_entry.h"
#include "wirelet/http/http_manager.h"

namespace Tessaroc::Framework::Http {

using WireletHelper::Http::HttpAgent;
using WireletHelper::Http::HttpCallback;
using WireletHelper::Http::HttpRequestCallback;
using WireletHelper::Http::HttpRequestInfo;
using WireletHelper::Http::HttpUtils;
using WireletHelper::Http::MorvaHttpAgent;

/// Plain HTTP as a module of the framework.
class HttpManager final : public FrameworkModule, public WireletHelper::Http::HttpAgents {
 public:
  void Init() override { MakeClientAgent(); }
  void Update(float, float) override {}
  void LateUpdate() override {}
  void Shutdown() override { ReleaseAgents(); }

  // For the game's own use.
  TextMap HttpArgs;
  TextMap HttpHeads;
};

}  // namespace Tessaroc::Framework::Http
