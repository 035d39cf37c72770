/*
 * Answers questions about the machine from the environment, /proc, uname and sysconf, and has the
 * desktop open web addresses. What can be overridden, namely reachability, culture and the address
 * opener, sits in one process-wide Machine, while the hardware facts are read afresh at each call.
 * DeviceId instead works through the preferences, whose store depends on the package's persistent
 * folder.
 */
#include "host/system/platform.h"

#include <malloc.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include "base/format.h"
#include "base/global.h"
#include "base/text.h"
#include "host/system/console.h"
#include "host/system/preferences.h"

namespace Host::Platform {
namespace {

std::string CultureOfEnvironment() {
  // In the order of precedence that POSIX gives these variables, so the first one that is set and
  // not empty decides.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    // Cuts off the encoding and the modifier: "pt_BR.UTF-8" becomes "pt_BR" and then "pt-BR".
    // "C.UTF-8" becomes "C", which names no language and ends the search with the default.
    const std::string_view locale(value, std::strcspn(value, ".@"));
    if (locale == "C" || locale == "POSIX") break;
    return Tessaroc::ReplaceAll(locale, "_", "-");
  }
  return "en-US";
}

void OpenOnDesktop(const std::string& address) {
  // Through setsid, which returns at once, so that the browser is not our child.
  const char* arguments[] = {"setsid", "--fork", "xdg-open", address.c_str(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, arguments[0], nullptr, nullptr, const_cast<char**>(arguments), environ) != 0) {
    return Console::Error("cannot open " + address);
  }
  // Reaps setsid, which would otherwise stay behind as a zombie process.
  waitpid(child, nullptr, 0);
}

// Gives the value of the first line that starts with `name`, so with several processors that of
// the first one listed; empty when the file or the line is missing.
std::string ProcessorFact(std::string_view name) {
  std::ifstream facts("/proc/cpuinfo");
  for (std::string line; std::getline(facts, line);) {
    if (line.starts_with(name)) return std::string(Tessaroc::Trim(std::string_view(line).substr(line.find(':') + 1)));
  }
  return {};
}

struct Machine {
  std::atomic<Reachability> reachability = Reachability::LocalNetwork;
  std::string culture = CultureOfEnvironment();
  Tessaroc::Delegate<void(const std::string&)> opener = &OpenOnDesktop;
};

Machine& TheMachine() { return Tessaroc::Global<Machine>(); }

}  // namespace

Reachability NetworkReachability() { return TheMachine().reachability; }
void SetNetworkReachability(Reachability reachability) { TheMachine().reachability = reachability; }

std::string Culture() { return TheMachine().culture; }
void SetCulture(std::string culture) { TheMachine().culture = std::move(culture); }

int LanguageNumber() {
  constexpr std::pair<std::string_view, int> kLanguages[] = {
      {"ar-", 1},       {"en-", 10},    {"fr-", 14},    {"de-", 15},      {"id-", 20},    {"it-", 21},
      {"ja-", 22},      {"ko-", 23},    {"pl-", 27},    {"pt-", 28},      {"ro-", 29},    {"ru-", 30},
      {"es-", 34},      {"th-", 36},    {"tr-", 37},    {"vi-", 39},      {"zh-cn-", 40}, {"zh-sg-", 40},
      {"zh-hans-", 40}, {"zh-tw-", 41}, {"zh-hk-", 41}, {"zh-hant-", 41}, {"zh-", 6}};
  // The added hyphen lets a bare "pt" match "pt-". "zh-Hant-TW" becomes "zh-hant-tw-" and gives
  // 41, while a plain "zh" falls through to the last row and gives 6. The first match wins, so
  // that row must stay behind the more specific Chinese ones.
  const std::string culture = Tessaroc::ToLower(Culture()) + "-";
  for (const auto& [prefix, number] : kLanguages) {
    if (culture.starts_with(prefix)) return number;
  }
  return 0;
}

std::string DeviceId() {
  constexpr std::string_view kKey = "__DeviceId";
  if (Preferences::GetText(kKey).empty()) {
    std::random_device random;
    Preferences::SetText(kKey, Tessaroc::Format("{:08x}{:08x}{:08x}{:08x}", random(), random(), random(), random()));
    // Saved at once, so that a crash before the next regular save does not lead to a different id
    // at the next start.
    Preferences::Save();
  }
  return Preferences::GetText(kKey);
}

std::string DeviceModel() {
  utsname system{};
  uname(&system);
  return Tessaroc::Format("{0} {1}", system.sysname, system.machine);
}

// The library may return 0 when it cannot tell the count, hence the lower bound.
int ProcessorCount() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }
// The product is in bytes and is taken before the shift: 2097152 pages of 4096 bytes give 8192.
int MemoryMegabytes() { return static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) >> 20); }

std::string OperatingSystem() {
  utsname system{};
  uname(&system);
  return Tessaroc::Format("{0} {1}", system.sysname, system.release);
}

std::string ProcessorType() { return ProcessorFact("model name"); }
int ProcessorMegahertz() {
  // The fraction is dropped, so "2400.125" gives 2400; a missing line or one that does not parse
  // gives 0.
  return static_cast<int>(Tessaroc::ParseNumber<float>(ProcessorFact("cpu MHz")).value_or(0));
}

void OpenAddress(const std::string& address) {
  // Addresses come from the network, and the desktop would just as gladly run a local file.
  const std::string lower = Tessaroc::ToLower(address);
  // The lowered copy serves only this comparison, since a scheme ignores case but a path may not;
  // the opener gets the address as it came.
  if (!lower.starts_with("http://") && !lower.starts_with("https://") && !lower.starts_with("market://")) {
    return Console::Error(Tessaroc::Format("refused to open the address \"{0}\"", address));
  }
  TheMachine().opener(address);
}

// A replacement still receives only addresses that have passed the check in OpenAddress.
void SetAddressOpener(Tessaroc::Delegate<void(const std::string&)> opener) { TheMachine().opener = std::move(opener); }

void ReleaseFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace Host::Platform
