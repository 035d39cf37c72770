#include "shell/hot_update/cdn_selector.h"

#include "base/format.h"
#include "base/global.h"
#include "host/system/console.h"
#include "host/system/package.h"
#include "host/system/preferences.h"

namespace Framework::Resource::HotUpdate::CdnSelector {
namespace {

constexpr std::string_view kKey = "__CdnSelector";

struct Choice {
  bool backup = false;
};

}  // namespace

std::string ValidateAddressableURL(const std::string& url) {
  const bool backup = Tessaroc::Global<Choice>().backup = Host::Preferences::GetInt(kKey) == 1;
  const std::string chosen = OnChosenHost(url);
  if (backup) Host::Console::Log(Tessaroc::Format("[module] CdnSelector change cdn from {0} to {1}", url, chosen));
  return chosen;
}

std::string OnChosenHost(const std::string& url) { return Tessaroc::Global<Choice>().backup ? OnBackupHost(url) : url; }

std::string OnBackupHost(const std::string& url) {
  const Host::Settings& settings = Host::Package::Settings();
  const size_t scheme = url.find("://");
  if (settings.masterCdn.empty() || scheme == url.npos) return url;
  const size_t start = scheme + 3;
  const size_t end = std::min(url.find_first_of("/?#", start), url.size());
  if (std::string_view(url).substr(start, end - start) != settings.masterCdn) return url;
  return url.substr(0, start) + settings.backupCdn + url.substr(end);
}

void Roll() { Host::Preferences::SetInt(kKey, Host::Preferences::GetInt(kKey) % 2 == 0 ? 1 : 0); }

}  // namespace Framework::Resource::HotUpdate::CdnSelector
