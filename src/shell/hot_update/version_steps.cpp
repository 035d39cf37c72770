#include "shell/hot_update/version_steps.h"

#include "base/file.h"
#include "core/events/aot_event_manager.h"
#include "core/logging/xlog.h"
#include "host/content/stowables.h"
#include "shell/hot_update/cdn_selector.h"
#include "shell/hot_update/hot_internal_id.h"
#include "shell/hot_update/hot_manager.h"

namespace Framework::Resource::HotUpdate {
namespace {

using Debug::XLog;
using Host::Routine;
using Tessaroc::Format;

/// After the catalogue, so that the version never names content that no cached catalogue lists.
void SaveVersionFile(const HotVersion& version) {
  Host::Stowables::CacheCatalogue();
  const std::string path = HotContext::VersionFilePath();
  Tessaroc::MakeFolders(Tessaroc::FolderOf(path));
  Tessaroc::ReplaceFile(path, version.ToString());
}

}  // namespace

void HotWendRil::StopNet() {
  StopChain();
  HotStep::StopNet();
}

void HotWendRil::ResNet() {
  Restart(2);
  LogReconnect();
}

Routine HotWendRil::OnExecute() {
  HotContext& context = m_hotContext;
  if (Host::Platform::NetworkReachability() == Host::Platform::Reachability::None) {
    MarkFailed();
    co_return context.ReportNoNetwork();
  }
  Host::Stowables::SetCatalogueCheck(
      [address = context._addressableURL](const Host::Catalogue& catalogue) {
        return HotInternalId::WrongAddressOf(catalogue, address);
      },
      context._addressableURL + "/catalog.hash");
  bool started = false;
  co_await StartAddressables(started);
  if (!started) co_return CdnSelector::Roll();
  context.ForgetUnbackedVersion();

  context.Info("HotWendRil", "Start");
  std::string error;
  const auto keep = [&](std::optional<Wendril> record, std::string reason) {
    error = std::move(reason);
    if (record) context._wendril = std::move(record);
  };
  Routine fetching = Wendril::NewFromUrl(context.GetWendRilURL(), keep);
  co_await fetching;
  const std::optional<HotVersion> remote =
      error.empty() ? HotVersion::TryParse(context.GetRemoteResVersion()) : std::nullopt;
  if (!remote) {
    co_return Fail("WendRil 访问失败", error.empty() ? "the resource version is missing or malformed" : error,
                   HotUpdateErrorType::FetchWendril);
  }

  context._remoteVersion = remote;
  context.Manager()._remoteVersionGet(context._bootVersion.value(), *remote);
  context.Info("HotWendRil", "End");
  co_await Succeed();
}

Routine HotCheckNeedUpdate::OnExecute() {
  HotContext& context = m_hotContext;
  Utils::AOTEventManager::BroadCast(Utils::AOTEventType::SDK_TraceEvent_CheckHotUpdate);
  const HotVersion before = context.BeforeVersion().value();
  const HotVersion remote = context._remoteVersion.value();
  if (before.MajorMinor() >= remote.MajorMinor()) {
    context._needUpdate = before < remote;
    co_await Succeed();
    co_return;
  }
  MarkFailed();
  context.Manager()._errorPop(HotUpdateErrorType::NeedStoreDown);
  XLog::Info(Format("[HotUpdate] 强更 {0} -> {1} storeUrl:{2}", before.MajorMinor(), remote.MajorMinor(),
                    context._wendril.value().url_store));
}

Routine HotSaveVersion::OnExecute() {
  HotContext& context = m_hotContext;
  context._version = context._remoteVersion;
  if (context._needUpdate) {
    try {
      SaveVersionFile(context._remoteVersion.value());
    } catch (const Tessaroc::Error& error) {
      // The content is in place all the same; without the file, the next start only checks it again.
      XLog::Warning(
          Format("[HotUpdate] the version {0} is not recorded: {1}", context._remoteVersion.value(), error.what()));
    }
    XLog::Info(
        Format("[HotUpdate] _firstHotFinish{0} _updateDll {1}", HotContext::_firstHotFinish(), context._updateDll));
    if (HotContext::_firstHotFinish() && context._updateDll) {
      co_return Fail("HotManager", "热更新dll需要重启", HotUpdateErrorType::NeedStopGame);
    }
    bool started = false;
    co_await StartAddressables(started);
    if (!started) co_return;
  }
  co_await Succeed();
}

}  // namespace Framework::Resource::HotUpdate
