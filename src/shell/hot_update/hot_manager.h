#pragma once

#include "base/event.h"
#include "core/singletons/mono_singleton.h"
#include "shell/hot_update/hot_context.h"

namespace Framework::Resource::HotUpdate {

/// Brings the addressable content up to date in six steps, and tells how it goes.
class HotManager final : public Utils::MonoSingleton<HotManager> {
 public:
  /// Throws ArgumentError for an empty version, and FormatError for a malformed one.
  void SetAddressableURL(std::string channel, std::string_view version, std::string addressableURL,
                         std::string injectEnv);

  bool CanUpdate() const { return true; }

  /// Starts a new run at the first step.
  void StartUpdate();

  /// Starts the addressable asset system, and tells whether that worked within the limit.
  static Host::Routine InitAddressableWithTimeout(float timeoutSeconds, Tessaroc::Delegate<void(bool)> callback);

  Tessaroc::Event<void(HotVersion boot, HotVersion remote)> _remoteVersionGet;
  Tessaroc::Event<void()> _needUpdate;
  Tessaroc::Event<void(int64_t bytes)> _resourceSize;
  Tessaroc::Event<void(float fraction)> _downloadPercent;
  Tessaroc::Event<void()> _disconnectNet;
  Tessaroc::Event<void()> _reconnectNet;
  Tessaroc::Event<void()> _finishUpdate;
  Tessaroc::Event<void(int id)> _errorPop;  ///< With a HotUpdateErrorType.
  HotContext _content{*this};

 private:
  void OnUpdate() override { _content.Update(); }
};

}  // namespace Framework::Resource::HotUpdate
