#include <malloc.h>

#include <fstream>

#include "host/scene/scene_object.h"
#include "support/compare.h"
#include "support/nginx.h"
#include "support/updater_rig.h"
#include "updater/download/remote_file_download_service.h"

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

/// What the downloaders allow at best, in frames a file: the single-file one asks for the size in one frame, sees it
/// and sends the GET in the next, sees the GET's end in the one after and starts the next file there; the segmented
/// one hands at most 8 finished files to the main thread in a frame.
constexpr double kSingleBound = 3;
constexpr double kSegmentedBound = 1.0 / 8;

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

struct Pace {
  int64_t frames = 0;
  double longestFrame = 0;  ///< In seconds.
};

/// Steps frames as the program does: 60 a second, or fewer when they take longer, each as long as the time that
/// passed since the one before.
Pace StepAtFrameRate(TestApp& app, const std::function<bool()>& done) {
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::nanoseconds kFrame(1'000'000'000 / 60);
  Pace pace;
  auto due = Clock::now();
  auto last = due - kFrame;
  while (!done()) {
    std::this_thread::sleep_until(due);
    const auto start = Clock::now();
    app.Step(std::chrono::duration<double>(start - last).count());
    last = start;
    const auto end = Clock::now();
    pace.longestFrame = std::max(pace.longestFrame, std::chrono::duration<double>(end - start).count());
    ++pace.frames;
    due = std::max(due + kFrame, end);
  }
  return pace;
}

void ReportPace(benchmark::State& state, const Load& load, const Pace& pace, double bound) {
  state.counters["frames/file"] = static_cast<double>(pace.frames) / load.files;
  if (load.files > 1) {
    state.counters["bound"] = bound;
  } else {
    state.counters["longestFrameMs"] = pace.longestFrame * 1e3;
  }
}

/// A whole update run.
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
    Pace pace;
    for (auto _ : state) {
      state.PauseTiming();
      std::filesystem::remove_all(rig.Stored(""));
      rig.Boot();
      state.ResumeTiming();
      pace = StepAtFrameRate(rig.app, [&] { return !rig.outcomes.empty(); });
      if (rig.outcomes[0] != "updated") state.SkipWithError("the update failed");
    }
    state.counters["addedMiB"] = StatusMebibytes("VmHWM:") - memoryBefore;
    const double cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    if (load.bytesPerSecond) state.counters["cores"] = {cpuSeconds, benchmark::Counter::kIsRate};
    ReportPace(state, load, pace, segmented ? kSegmentedBound : kSingleBound);
  };
}

/// The single-file downloader by itself, without the update run around it, for a caller that starts each file from the
/// callback of the one before.
Bench::Body OneByOne(Load load) {
  namespace Download = Updater::Download;
  return [=](benchmark::State& state) {
    Nginx nginx;
    UpdaterRig rig(nginx.Root(), {nginx.Url(), nginx.Url()});
    rig.logged = false;
    rig.hints = {UpdaterRig::Hint::MANUAL_PERFORM_APP_UPDATE};
    rig.Install({1});
    rig.Boot();
    std::vector<Updater::FileDesc> files;
    for (const auto& [name, content] : ReleaseOf(load).resources) {
      nginx.Put(name, content);
      files.push_back({name, static_cast<int32_t>(content.size()), Md5Of(content), name});
    }
    const auto service = Host::SceneObject::Create("Downloads")->AddComponent<Download::RemoteFileDownloadService>();
    service->SetRemoteAddress(nginx.Url(), "");
    size_t started = 0;
    size_t finished = 0;
    bool failed = false;
    service->SetDownloadCallBack([&](bool result) {
      ++finished;
      failed |= !result;
      if (result && started < files.size()) service->StartDownload(files[started++]);
    });
    Pace pace;
    for (auto _ : state) {
      state.PauseTiming();
      std::filesystem::remove_all(rig.Stored(""));
      started = finished = 0;
      state.ResumeTiming();
      service->StartDownload(files[started++]);
      pace = StepAtFrameRate(rig.app, [&] { return failed || finished == files.size(); });
      if (failed) state.SkipWithError("a download failed");
    }
    ReportPace(state, load, pace, kSingleBound);
  };
}

/// A shell command, run in an empty folder. "$1" is the first file's address, "$2" an input file for aria2c, "$3" a
/// configuration for curl that fetches every file.
Bench::Body Command(Load load, std::string command) {
  return [=](benchmark::State& state) {
    Nginx nginx;
    TempFolder folder;
    std::string list;
    std::string config;
    for (const auto& [name, content] : ReleaseOf(load).resources) {
      nginx.Put(name, content);
      list += Format("{0}\n checksum=md5={1}\n", nginx.Url("/" + name), Md5Of(content));
      config += Format("url = \"{0}\"\noutput = \"{1}\"\n", nginx.Url("/" + name), name);
    }
    WriteFile(folder / "list", list);
    WriteFile(folder / "config", config);
    for (auto _ : state) {
      state.PauseTiming();
      std::filesystem::remove_all(folder / "out");
      MakeFolders(folder / "out");
      state.ResumeTiming();
      const Outcome outcome = RunProgram({"sh", "-c", "cd \"$0\" && " + command, folder / "out", nginx.Url("/f0.x"),
                                          folder / "list", folder / "config"});
      if (outcome.exitCode != 0) state.SkipWithError(outcome.output.c_str());
    }
  };
}

const std::string kCurlEach = "curl -sf --noproxy '*' -K \"$3\" && md5sum * >/dev/null";
const std::string kCurlToFile = "curl -sf --noproxy '*' -o f \"$1\" && md5sum f";
const std::string kCurlPiped = "curl -sf --noproxy '*' \"$1\" | md5sum";

const bool kSmall = Bench::Compare("segmented: 2,000 x 32 KiB against aria2c -j5", Update(kManySmall, true),
                                   Command(kManySmall, "aria2c -q -j5 --no-proxy=127.0.0.1 -i \"$2\""));
const bool kSmallSingle =
    Bench::Compare("resumable: 2,000 x 32 KiB against curl", OneByOne(kManySmall), Command(kManySmall, kCurlEach));
const bool kLarge = Bench::Compare("segmented: 512 MiB against curl and md5sum", Update(kOneLarge, true),
                                   Command(kOneLarge, kCurlToFile));
const bool kLargeSingle =
    Bench::Compare("resumable: 512 MiB against curl | md5sum", OneByOne(kOneLarge), Command(kOneLarge, kCurlPiped));
const bool kIdle = Bench::Compare("segmented: throttled server", Update({1, 1 << 20, 60'000}, true));
const bool kIdleSingle = Bench::Compare("resumable: throttled server", Update(kThrottled, false));

}  // namespace
