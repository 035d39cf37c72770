/*
 * Runs a small state machine that asks one server for the configuration text and falls back to the
 * other. The start methods send nothing: they store the callback and choose a waiting state, from
 * which the next Update sends the request. The loader's answer then either goes to the callback or
 * puts the machine back into a waiting state for a later Update.
 */
#include "updater/run/wendril_config_downloader.h"

#include "base/utf8.h"
#include "core/logging/logger.h"
#include "resources/app_updater_hints.h"
#include "resources/file_server_choice.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

constexpr LazyLogger<"WendrilConfigDownloader"> kLog;

void WendrilConfigDownloader::StartGetWendrilConfigFromRemote(Callback callback, std::string wendrilId) {
  Clear();
  m_callback = std::move(callback);
  m_targetWendrilId = std::move(wendrilId);
  m_otherLeft = true;
  // Only the CDN's address carries an id, so a refetch by id asks it first even when it was given up on.
  const bool ossFirst =
      m_targetWendrilId.empty() && FileServerChoice::Instance().AsksObjectStorageFirst(
                                       RemoteAddresses::GetRemoteRootUrlFromConfig(FileServerType::CDN),
                                       RemoteAddresses::GetRemoteRootUrlFromConfig(FileServerType::OSS));
  m_state = ossFirst ? InnerState::RequestWendrilConfigFromOss : InnerState::ReqWendrilConfigFromCdn;
}

// Clear leaves m_otherLeft false, so a failure here reports nothing to the callback at once and
// the CDN is not tried.
void WendrilConfigDownloader::StartGetWendrilConfigFromOss(Callback callback) {
  Clear();
  m_callback = std::move(callback);
  m_state = InnerState::RequestWendrilConfigFromOss;
}

void WendrilConfigDownloader::Update() {
  if (m_state == InnerState::ReqWendrilConfigFromCdn) return RequestWendrilConfig(FileServerType::CDN);
  if (m_state == InnerState::RequestWendrilConfigFromOss) return RequestWendrilConfig(FileServerType::OSS);
}

void WendrilConfigDownloader::Clear() {
  m_state = InnerState::Idle;
  m_otherLeft = false;
  m_server = FileServerType::CDN;
  m_targetWendrilId.clear();
  m_callback = nullptr;
}

void WendrilConfigDownloader::RequestWendrilConfig(FileServerType fileServerType) {
  const AppUpdaterHints& hints = AppUpdaterHints::Instance();
  const auto scheme = hints.EnableLegacyVersionSystem ? &RemoteAddresses::GetWendrilUrl
                      : hints.GetVersionFromGate      ? &RemoteAddresses::GetGateEntryUrl
                                                      : &RemoteAddresses::GetVmsWendrilUrl;
  const bool fromCdn = fileServerType == FileServerType::CDN;
  const std::string url = scheme(fromCdn ? m_targetWendrilId : "", fileServerType);
  kLog->InfoFormat("Request wendrilUrl : {0}", url);
  m_server = fileServerType;
  // Set before Load, so that further Updates send no second request and the answer finds the state
  // it tests.
  m_state = fromCdn ? InnerState::RequestingCdn : InnerState::RequestingOss;
  m_loader.Load(url, {this, &WendrilConfigDownloader::OnWendrilConfigResponseRet});
}

void WendrilConfigDownloader::OnWendrilConfigResponseRet(const std::optional<Bytes>& netData) {
  // A copy, because Clear below empties m_callback and the callback may itself start another
  // fetch.
  const Callback callback = m_callback;
  // An empty body or one that is not UTF-8 counts as a failure, just like no answer.
  if (netData && !netData->empty() && Utf8::IsValid(AsText(*netData))) {
    callback(std::string(AsText(*netData)));
  } else if (m_state != InnerState::RequestingCdn && m_state != InnerState::RequestingOss) {
    // A failure that arrives after Clear has no fetch to continue.
    return;
  } else if (std::exchange(m_otherLeft, false)) {
    // With the CDN first, its failure uses up m_otherLeft and leads to the object storage; a
    // second failure finds the flag false and ends the fetch below.
    const bool fromCdn = m_state == InnerState::RequestingCdn;
    m_state = fromCdn ? InnerState::RequestWendrilConfigFromOss : InnerState::ReqWendrilConfigFromCdn;
  } else {
    Clear();
    callback(std::nullopt);
  }
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
