#include "shell/hot_update/hot_manager.h"

#include "base/format.h"
#include "host/content/stowables.h"
#include "host/system/frame_time.h"
#include "shell/hot_update/content_steps.h"
#include "shell/hot_update/hot_internal_id.h"
#include "shell/hot_update/version_steps.h"

namespace Framework::Resource::HotUpdate {

namespace Console = Host::Console;

void HotManager::SetAddressableURL(std::string channel, std::string_view version, std::string addressableURL,
                                   std::string injectEnv) {
  _content._channel = std::move(channel);
  _content._addressableURL = std::move(addressableURL);
  if (version.empty()) throw Tessaroc::ArgumentError("version not can null");
  _content._version = _content._bootVersion = HotVersion::Parse(version);
  _content._injectEnv = std::move(injectEnv);
  Console::Log(Tessaroc::Format("[hotupdate] set content  {0}", Tessaroc::FullTypeName(typeid(_content))));
}

void HotManager::StartUpdate() {
  const auto first = std::make_shared<HotWendRil>(_content);
  first->Next(std::make_shared<HotCheckNeedUpdate>(_content))
      ->Next(std::make_shared<HotInternalId>(_content))
      ->Next(std::make_shared<HotAddressable>(_content))
      ->Next(std::make_shared<HotDownload>(_content))
      ->Next(std::make_shared<HotSaveVersion>(_content));
  StartRoutine(first->Execute());
}

Host::Routine HotManager::InitAddressableWithTimeout(float timeoutSeconds, Tessaroc::Delegate<void(bool)> callback) {
  const Host::ScopedHandle initialising = Host::Stowables::Initialize();
  const double start = Host::FrameTime::Now();
  while (!initialising.IsDone() && Host::FrameTime::Now() - start <= timeoutSeconds) co_await Host::NextFrame();

  if (!initialising.IsDone()) {
    Console::Error("[hotupdate] Stowables initialization timed out!");
  } else if (initialising.Succeeded()) {
    Console::Log("[hotupdate] Stowables initialized successfully.");
  } else {
    Console::Error("[hotupdate] Stowables initialization failed: " + initialising.Error());
  }
  callback(initialising.Succeeded());
}

}  // namespace Framework::Resource::HotUpdate
