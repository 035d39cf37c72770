#include "shell/hot_update/content_steps.h"

#include "core/events/aot_event_manager.h"
#include "core/logging/xlog.h"
#include "host/content/stowables.h"
#include "shell/hot_update/hot_helper.h"
#include "shell/hot_update/hot_manager.h"

namespace Framework::Resource::HotUpdate {
namespace {

using Host::Finished;
using Host::Routine;
using Host::ScopedHandle;
namespace Stowables = Host::Stowables;

void Trace(const char* word) {
  Utils::AOTEventManager::BroadCast(Utils::AOTEventType::SDK_TraceEvent_HotUpdating, Tessaroc::Value(word));
}

}  // namespace

void HotAddressable::ResNet() {
  Restart(2);
  LogReconnect();
}

std::vector<Host::OperationHandle> HotAddressable::GetAllAsyncOperationHandles() { return Stowables::HeldOperations(); }

void HotAddressable::ReleaseAsyncOperationHandles(const std::vector<Host::OperationHandle>& handles) {
  for (const Host::OperationHandle& handle : handles) {
    if (!handle.IsDone())
      Debug::XLog::Warning("[HotUpdate] an asset operation is not complete, and is released anyway");
    while (handle.IsValid()) handle.Release();
  }
}

Routine HotAddressable::OnExecute() {
  m_hotContext.Info("HotAddressable", "Start");
  if (m_hotContext._needUpdate) {
    ReleaseAsyncOperationHandles(GetAllAsyncOperationHandles());
    co_await Host::NextFrame();
    bool collected = false;
    co_await CollectKeys(collected);
    if (!collected) co_return;
    m_hotContext.Info("HotAddressable", "End");
  }
  co_await Succeed();
}

Routine HotAddressable::CollectKeys(bool& collected) {
  const ScopedHandle check = Stowables::CheckForCatalogueUpdate();
  co_await Finished(&check);
  if (!check.Succeeded()) co_return Fail("版本检测失败:", check.Error(), HotUpdateErrorType::CheckForCatalogUpdateFair);

  if (const std::optional<std::string> changed = check.Result()) {
    const ScopedHandle update = Stowables::UpdateCatalogue(*changed);
    co_await Finished(&update);
    if (!update.Succeeded()) co_return Fail("版本更新失败:", update.Error(), HotUpdateErrorType::UpdateCatalogsFair);
    // Refused for its address: what is installed stays and plays, and the next release is taken as usual.
    if (!update.Result()) m_hotContext._needUpdate = false;
  }
  if (const Stowables::CataloguePtr catalogue = Stowables::CurrentCatalogue()) {
    std::ranges::copy(catalogue->Keys(), std::back_inserter(m_hotContext._updateKeys));
  }
  collected = true;
}

void HotDownload::ResNet() {
  m_curDownCount = 0;
  Restart(0);
}

Routine HotDownload::OnExecute() {
  HotHelper::SetContentTimeout(180);
  m_hotContext.Info("HotDownload", "Start");
  if (!m_hotContext._needUpdate) {
    m_hotContext._updateDll = false;
    co_await Succeed();
    co_return;
  }

  const ScopedHandle size = Stowables::DownloadSize(m_hotContext._updateKeys);
  co_await Finished(&size);
  if (!size.Succeeded()) co_return Fail("下载失败", size.Error(), HotUpdateErrorType::DownloadFair);
  if (size.Result() <= 0) {
    m_hotContext.Info("HotDownload", "Not Need Down End");
    co_await Succeed();
    co_return;
  }
  m_hotContext.Manager()._needUpdate();
  m_hotContext.Manager()._resourceSize(size.Result());
  co_await DownLoad();
}

Routine HotDownload::DownLoad() {
  Trace("start");
  bool succeeded = false;
  co_await Attempt(succeeded);
  if (!succeeded) {
    co_await CheckDownload();
    co_return;
  }
  Trace("success");
  m_hotContext.Info("HotDownload", "Down End");
  co_await Succeed();
}

Routine HotDownload::Attempt(bool& succeeded) {
  const ScopedHandle codeSize = Stowables::DownloadSize(std::vector(1, std::string(_dllLabel)));
  co_await Finished(&codeSize);
  // Never cleared here: an earlier attempt may have fetched the code already.
  if (codeSize.Result() > 0) m_hotContext._updateDll = true;

  const ScopedHandle download = Stowables::Download(m_hotContext._updateKeys);
  while (!download.IsDone()) {
    m_hotContext.Manager()._downloadPercent(download.Progress());
    m_hotContext.Info("下载进度:", Tessaroc::ToText(download.Progress()));
    co_await Host::NextFrame();
  }
  succeeded = download.Succeeded();
}

Routine HotDownload::CheckDownload() {
  if (m_curDownCount >= m_hotContext._downLoadCount)
    co_return Fail("下载失败", "重新尝试下载", HotUpdateErrorType::DownloadFair);
  ++m_curDownCount;
  co_await DownLoad();
}

}  // namespace Framework::Resource::HotUpdate
