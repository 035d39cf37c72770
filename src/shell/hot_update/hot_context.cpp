#include "shell/hot_update/hot_context.h"

#include "base/file.h"
#include "base/text.h"
#include "base/utf8.h"
#include "core/helpers/utils_path.h"
#include "core/helpers/utils_platform.h"
#include "core/logging/xlog.h"
#include "host/content/stowables.h"
#include "host/system/console.h"
#include "shell/hot_update/hot_helper.h"
#include "shell/hot_update/hot_manager.h"
#include "shell/hot_update/hot_step.h"

namespace Framework::Resource::HotUpdate {
namespace {

using Debug::XLog;
using Host::Platform::Reachability;
using Tessaroc::Format;

struct HandOver {
  bool done = false;
};

}  // namespace

HotContext::HotContext(HotManager& manager) : m_manager(manager) {}

bool& HotContext::_firstHotFinish() { return Tessaroc::Global<HandOver>().done; }

std::string HotContext::VersionFilePath() {
  return Format("{0}/{1}", Utils::UtilsPath::GetCacheDirectory(), _assetsVersion);
}

std::string HotContext::GetCacheVersion() const {
  if (!Tessaroc::FileExists(VersionFilePath())) return "";
  return std::string(Tessaroc::Utf8::WithoutByteOrderMark(Tessaroc::ReadTextFile(VersionFilePath())));
}

std::optional<HotVersion> HotContext::BeforeVersion() const {
  const std::optional<HotVersion> cached = HotVersion::TryParse(_cacheVersionStr);
  return cached ? cached : _version;
}

void HotContext::ForgetUnbackedVersion() {
  if (_cacheVersionStr.empty() || Host::Stowables::CatalogueIsCached()) return;
  XLog::Warning(
      "[HotUpdate] the content {0} is no longer installed, as its catalogue is missing or damaged; it is "
      "fetched again",
      _cacheVersionStr);
  _cacheVersionStr.clear();
  Host::Console::Guard([] { Tessaroc::RemoveFile(VersionFilePath()); });
}

std::string HotContext::GetWendRilURL() const {
  XLog::Info(Format("[hotupdate] will GetWendRilURL:{0} {1}", _addressableURL, _channel));
  const std::string url = HotUpdateUtils::WrapUrlWithTimePostfix(
      Format("{0}/wendril_{1}.json", _addressableURL, Tessaroc::ToLower(Utils::UtilsPlatform::GetBuildTargetName())));
  XLog::Info("[hotupdate] WendRilURL:" + url);
  return url;
}

std::string HotContext::GetRemoteResVersion() const {
  return _wendril ? _wendril->GetRemoteResVersion(_injectEnv) : "0.0.0";
}

HotVersion HotContext::GetGreaterOfResAndBin() const {
  const HotVersion remote = HotVersion::Parse(GetRemoteResVersion());
  return _injectEnv.empty() && remote <= _bootVersion ? *_bootVersion : remote;
}

void HotContext::Info(std::string_view des, std::string_view error) const {
  XLog::Info(Format("[HotUpdate]:{0} {1}", des, error));
}

void HotContext::Error(std::string_view des, std::string_view error, int id) const {
  XLog::Error(Format("[HotUpdate]:{0} {1}", des, error));
  m_manager._errorPop(id);
}

void HotContext::ReportNoNetwork() const {
  Error("network is closed", "network connect fair", HotUpdateErrorType::NotReachable);
}

void HotContext::Update() {
  const Reachability now = Host::Platform::NetworkReachability();
  if (now == _lastNet) return;
  if (now != Reachability::None) {
    m_manager._reconnectNet();
  } else {
    if (const std::shared_ptr<HotStep> step = _step) step->StopNet();
    m_manager._disconnectNet();
    ReportNoNetwork();
  }
  _lastNet = now;
}

}  // namespace Framework::Resource::HotUpdate
