#include "updater/app_partial_res_manager.h"

#include "base/text.h"
#include "core/logging/logger.h"
#include "host/system/console.h"
#include "resources/app_updater_config.h"
#include "updater/app_updater_manager.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

using enum CheckResponseErrorCode;

constexpr LazyLogger<"AppPartialResManager"> kLog;

namespace {

/// Puts a comma between each three digits of the whole part, as in 12,345.60.
std::string WithGroupSeparators(std::string_view number) {
  constexpr std::string_view kDigits = "0123456789";
  const size_t first = std::min(number.find_first_of(kDigits), number.size());
  const size_t end = std::min(number.find_first_not_of(kDigits, first), number.size());
  std::string grouped(number.substr(0, first));
  for (size_t at = first; at < end; ++at) {
    if (at > first && (end - at) % 3 == 0) grouped += ',';
    grouped += number[at];
  }
  return grouped.append(number.substr(end));
}

}  // namespace

void AppPartialResManager::CheckPartialResIsNeedDown(std::string_view modulename_str,
                                                     const ResponseAction& responseAction) const {
  if (modulename_str.empty() || AppUpdaterConfigManager::AppUpdaterConfig().skipAppUpdater) return responseAction({});
  CheckResponse response;
  uint64_t size = 0;
  for (const std::string_view name : Split(modulename_str, ',')) {
    const PartialFileDescInfoPtr* pack = m_packs.pending.Find(name);
    if (pack && IsUnderWay(*pack)) {
      response.errCode = HAVEDOWNLOADING;
    } else if (pack) {
      size += (*pack)->totalDownloadSize;
    }
  }
  responseAction(size > 0 ? CheckResponse{NEEDDOWNLOAD, GetSizeStr(size)} : response);
}

void AppPartialResManager::CheckAllPartialResIsNeedDown(const ResponseAction& responseAction) const {
  CheckPartialResIsNeedDown(PendingNames(), responseAction);
}

void AppPartialResManager::StartDownPartialRes(std::string_view modulename_str) {
  for (const std::string_view name : Split(modulename_str, ',')) {
    const PartialFileDescInfoPtr* pack = m_packs.pending.Find(name);
    if (!pack || IsUnderWay(*pack)) continue;
    m_waiting.push_back(*pack);
    m_totalDownSize += (*pack)->totalDownloadSize;
  }
  if (m_packs.downloading || m_waiting.empty()) return;
  DoStartDownLoad();
  Notify(STARTDOWNLOAD);
}

void AppPartialResManager::Clear() {
  m_packs.downloading.reset();
  m_haveDownSize = m_totalDownSize = 0;
}

void AppPartialResManager::AddToUpdatePartialResInfoDics(const std::string& ModuleName, FileDescPtr fileDesc) {
  if (!fileDesc) throw ArgumentNullError("fileDesc");
  m_packs.Defer(ModuleName, std::move(fileDesc));
}

FileDescList AppPartialResManager::GetPartialResDownList() const {
  return m_packs.downloading ? m_packs.downloading->list : FileDescList();
}

float AppPartialResManager::Progress() const {
  return static_cast<float>(static_cast<double>(TotalCurrentDownloadSize()) / static_cast<double>(m_totalDownSize));
}

std::string AppPartialResManager::ProgressStr() const {
  return WithGroupSeparators(Format("{0:.2f}", Progress() * 100)) + "%";
}

AppUpdaterProgressData& AppPartialResManager::ProgressData() const {
  if (!m_progressData) m_progressData = AppUpdaterManager::AppUpdaterGetAppUpdaterProgressData();
  return *m_progressData;
}

std::string AppPartialResManager::PendingNames() const {
  std::vector<std::string> names;
  for (const auto& [name, pack] : m_packs.pending) names.push_back(name);
  return Join(names, ",");
}

void AppPartialResManager::Notify(CheckResponseErrorCode code) {
  m_response.Clear();
  m_response.errCode = code;
  m_responseAction(m_response.Clone());
}

bool AppPartialResManager::IsUnderWay(const PartialFileDescInfoPtr& pack) const {
  return pack == m_packs.downloading || std::ranges::count(m_waiting, pack) > 0;
}

void AppPartialResManager::DoStartDownLoad() {
  AppUpdaterManager::AppUpdaterSetPartialResCompletedCallback([this] {
    kLog->Info("AppPartialRes perform completed");
    DoDownLoadFinish();
  });
  m_packs.downloading = m_waiting.front();
  m_waiting.pop_front();
  AppUpdaterManager::AppUpdaterStartPartialResDownload();
}

// The updater calls back at the end of every run, not only of a pack's.
void AppPartialResManager::DoDownLoadFinish() {
  const PartialFileDescInfoPtr pack = std::exchange(m_packs.justFetched, nullptr);
  if (!pack || pack != m_packs.downloading) return;
  m_finished.Set(pack->ModuleName, pack);
  m_packs.pending.Remove(pack->ModuleName);
  m_haveDownSize += pack->totalDownloadSize;
  ProgressData().Clear();
  if (!m_waiting.empty()) return DoStartDownLoad();

  Clear();
  Host::Console::Guard([&] { Notify(DOWNLOADFINISH); });
  if (m_packs.pending.empty() && m_packs.deferringRoundCompleted) AppUpdaterManager::ProcessSaveCurrentConfig();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
