#include <malloc.h>

#include <fstream>

#include "support/compare.h"
#include "support/nginx.h"
#include "support/updater_rig.h"

namespace {

using namespace Tessaroc;
using namespace Testing;

struct Load {
  int files;
  size_t size;
  int bytesPerSecond = 0;
};

constexpr Load kManySmall{2'000, 32 << 10};
constexpr Load kOneLarge{1, 512 << 20};
constexpr Load kThrottled{1, 1 << 20, 500'000};

Release ReleaseOf(const Load& load) {
  Release release{2};
  for (int i = 0; i < load.files; ++i) release.resources[Format("f{0}.x", i)] = Noise(load.size, i);
  return release;
}

double StatusMebibytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word;) {
    if (double kibibytes; word == field && status >> kibibytes) return kibibytes / 1024;
  }
  return 0;
}

/// A whole update run. Frames are uncapped, or 60 a second against a throttled server.
Bench::Body Update(Load load, bool segmented) {
  return [=](benchmark::State& state) {
    Nginx nginx({.bytesPerSecond = load.bytesPerSecond});
    UpdaterRig rig(nginx.Root(), {nginx.Url(), nginx.Url()});
    rig.segmented = segmented;
    rig.logged = false;
    rig.Install({1});
    rig.Offer(ReleaseOf(load));
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // Resets the peak of resident memory.
    const double memoryBefore = StatusMebibytes("VmRSS:");
    const std::clock_t cpuBefore = std::clock();
    for (auto _ : state) {
      state.PauseTiming();
      std::filesystem::remove_all(rig.Stored(""));
      rig.Boot();
      state.ResumeTiming();
      while (rig.outcomes.empty()) {
        rig.app.Step(1e-6);
        if (load.bytesPerSecond) std::this_thread::sleep_for(std::chrono::microseconds(16'667));
      }
      if (rig.outcomes[0] != "updated") state.SkipWithError("the update failed");
    }
    state.counters["addedMiB"] = StatusMebibytes("VmHWM:") - memoryBefore;
    const double cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    if (load.bytesPerSecond) state.counters["cores"] = {cpuSeconds, benchmark::Counter::kIsRate};
  };
}

/// A shell command, run in an empty folder. "$1" is the first file's address, "$2" an input file for aria2c.
Bench::Body Command(Load load, std::string command) {
  return [=](benchmark::State& state) {
    Nginx nginx;
    TempFolder folder;
    std::string list;
    for (const auto& [name, content] : ReleaseOf(load).resources) {
      nginx.Put(name, content);
      list += Format("{0}\n checksum=md5={1}\n", nginx.Url("/" + name), Md5Of(content));
    }
    WriteFile(folder / "list", list);
    for (auto _ : state) {
      state.PauseTiming();
      std::filesystem::remove_all(folder / "out");
      MakeFolders(folder / "out");
      state.ResumeTiming();
      const Outcome outcome =
          RunProgram({"sh", "-c", "cd \"$0\" && " + command, folder / "out", nginx.Url("/f0.x"), folder / "list"});
      if (outcome.exitCode != 0) state.SkipWithError(outcome.output.c_str());
    }
  };
}

const bool kSmall = Bench::Compare("segmented: 2,000 x 32 KiB against aria2c -j5", Update(kManySmall, true),
                                   Command(kManySmall, "aria2c -q -j5 --no-proxy=127.0.0.1 -i \"$2\""));
const bool kLarge = Bench::Compare("segmented: 512 MiB against curl and md5sum", Update(kOneLarge, true),
                                   Command(kOneLarge, "curl -sf --noproxy '*' -o f \"$1\" && md5sum f"));
const bool kLargeSingle = Bench::Compare("resumable: 512 MiB", Update(kOneLarge, false));
const bool kIdle = Bench::Compare("segmented: throttled server", Update({1, 1 << 20, 60'000}, true));
const bool kIdleSingle = Bench::Compare("resumable: throttled server", Update(kThrottled, false));

}  // namespace
