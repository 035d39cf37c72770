#include "shell/hot_update/cdn_selector.h"

#include <algorithm>
#include <cctype>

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

bool IsHostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

// A host is replaced only where it stands whole, so that a master host that begins the backup's name, as
// "127.0.0.1:1" begins "127.0.0.1:18437", is not moved again in an address that is already on the backup.
std::string ReplaceHost(std::string_view url, std::string_view from, std::string_view to) {
  std::string result;
  size_t kept = 0;
  for (size_t at = url.find(from); at != std::string_view::npos; at = url.find(from, std::max(at + 1, kept))) {
    const size_t end = at + from.size();
    if ((at > 0 && IsHostCharacter(url[at - 1])) || (end < url.size() && IsHostCharacter(url[end]))) continue;
    result.append(url.substr(kept, at - kept)).append(to);
    kept = end;
  }
  return result.append(url.substr(kept));
}

}  // namespace

std::string ValidateAddressableURL(const std::string& url) {
  const bool backup = Tessaroc::Global<Choice>().backup = Host::Preferences::GetInt(kKey) == 1;
  const std::string chosen = OnChosenHost(url);
  if (backup) Host::Console::Log(Tessaroc::Format("[module] CdnSelector change cdn from {0} to {1}", url, chosen));
  return chosen;
}

std::string OnChosenHost(const std::string& url) {
  const Host::Settings& settings = Host::Package::Settings();
  if (!Tessaroc::Global<Choice>().backup || settings.masterCdn.empty()) return url;
  return ReplaceHost(url, settings.masterCdn, settings.backupCdn);
}

void Roll() {
  Host::Preferences::SetInt(kKey, Host::Preferences::GetInt(kKey) % 2 == 0 ? 1 : 0);
  Host::Preferences::Save();
}

}  // namespace Framework::Resource::HotUpdate::CdnSelector
