#include "shell/hot_update/hot_helper.h"

#include "base/format.h"
#include "host/content/stowables.h"
#include "host/net/http.h"
#include "host/system/clock.h"

namespace Framework::Resource::HotUpdate {

std::string HotHelper::FormatFileSize(int64_t bytes) {
  constexpr std::array kUnits{"Bytes", "KB", "MB", "GB", "TB"};
  size_t unit = 0;
  for (; bytes >= 1024 && unit + 1 < kUnits.size(); ++unit) bytes /= 1024;
  return Tessaroc::Format("{0} {1}", bytes, kUnits[unit]);
}

void HotHelper::SetContentTimeout(int seconds) {
  Host::Stowables::SetRequestHook(
      [seconds](Host::Http::Request& request) { request.timeout = std::chrono::seconds(seconds); });
}

std::string HotUpdateUtils::WrapUrlWithTimePostfix(std::string_view url) {
  using namespace std::chrono;
  const milliseconds elapsed = floor<milliseconds>(Host::Clock::Utc()) - sys_days(year(1) / January / 1);
  return Tessaroc::Format("{0}?ms={1}", url, elapsed.count());
}

}  // namespace Framework::Resource::HotUpdate
