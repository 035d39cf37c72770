// Runs one update of a package's resources, as a game would before it loads them.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>

#include "core/logging/logger_provider.h"
#include "host/app/application.h"
#include "host/app/fatal_signal.h"
#include "host/scene/routine.h"
#include "host/system/console.h"
#include "host/system/lifecycle.h"
#include "updater/app_updater_manager.h"
#include "wirelet/gate/app_updater_http_requester.h"
#include "wirelet/register_types.h"

namespace {

using namespace Tessaroc::AppUpdaterLib::Runtime;
using Tessaroc::Format;

struct Options {
  std::string package;
  std::string data;
  bool segmented = false;
  bool frames = false;
};

using Clock = std::chrono::steady_clock;

struct Frame {
  double startSeconds = 0;  ///< Since the program began.
  double milliseconds = 0;
  double workMilliseconds = 0;  ///< Of the application's step alone, which tells a late start from a long step.
};

/// Times the frames as a player sees them: each from the end of the one before, with the wait for it, and the first
/// from the program's start, so that no work of the main thread, inside a frame or between two, goes uncounted.
class FrameMeter {
 public:
  explicit FrameMeter(Clock::time_point start) : m_start(start), m_last(start) {}

  void FrameEnded(Clock::time_point stepStarted) {
    const Clock::time_point now = Clock::now();
    m_frames.push_back({Seconds(m_last - m_start), Milliseconds(now - m_last), Milliseconds(now - stepStarted)});
    m_last = now;
  }

  /// Prints the longest frames, and the time from the last frame's end to the program's.
  void Report() const {
    if (m_frames.empty()) return;
    std::vector<Frame> frames = m_frames;
    std::ranges::sort(frames, std::greater(), &Frame::milliseconds);
    std::cout << Format("Frames: {0}, last {1:.1f} ms\nLongest:", frames.size(), m_frames.back().milliseconds);
    for (size_t i = 0; i < std::min<size_t>(frames.size(), 8); ++i) {
      std::cout << Format(" {0:.1f} ms at {1:.2f} s, {2:.1f} ms in the step;", frames[i].milliseconds,
                          frames[i].startSeconds, frames[i].workMilliseconds);
    }
    const auto later = std::ranges::find_if(frames, [](const Frame& frame) { return frame.startSeconds >= 1; });
    if (later != frames.end()) std::cout << Format("\nLongest after the first second: {0:.1f} ms", later->milliseconds);
    std::cout << Format("\nExit after the last frame: {0:.1f} ms", Milliseconds(Clock::now() - m_last)) << std::endl;
  }

 private:
  static double Seconds(Clock::duration time) { return std::chrono::duration<double>(time).count(); }
  static double Milliseconds(Clock::duration time) { return std::chrono::duration<double, std::milli>(time).count(); }

  Clock::time_point m_start;
  Clock::time_point m_last;
  std::vector<Frame> m_frames;
};

// Steps the application at 60 frames a second, as its own loop does.
void RunTimed(Host::Application& application, FrameMeter& meter) {
  constexpr std::chrono::nanoseconds kFrame(1'000'000'000 / 60);
  Clock::time_point due = Clock::now();
  while (!Host::Lifecycle::QuitRequested()) {
    std::this_thread::sleep_until(due);
    const Clock::time_point stepStarted = Clock::now();
    application.Run(1);
    meter.FrameEnded(stepStarted);
    due = std::max(due + kFrame, Clock::now());
  }
}

/// The terminal's last line, which the progress bar redraws and a warning or error replaces. Any thread.
struct Terminal {
  std::mutex mutex;  ///< Guards the streams and barShown.
  bool barShown = false;
};

Terminal& TheTerminal() {
  static Terminal terminal;
  return terminal;
}

void DrawProgressBar() {
  constexpr size_t kWidth = 30;
  AppUpdaterProgressData& progress = *AppUpdaterManager::AppUpdaterGetAppUpdaterProgressData();
  if (progress.TotalDownloadSize == 0) return;
  const std::string bar(static_cast<size_t>(std::min(progress.RealTimeProgress(), 1.0f) * kWidth), '#');
  const std::lock_guard lock(TheTerminal().mutex);
  std::cout << Format("\r[{0:<{1}}] {2} of {3}, {4}/s    ", bar, kWidth, SizeText(progress.TotalCurrentDownloadSize()),
                      SizeText(progress.TotalDownloadSize), SizeText(progress.LoadSpeed))
            << std::flush;
  TheTerminal().barShown = true;
}

// The updater's warnings and errors go to the standard error stream, as the player's do, on a line of their own.
void ShowTrouble(const Host::Console::Entry& entry) {
  if (entry.kind == Host::Console::Kind::Plain) return;
  const std::lock_guard lock(TheTerminal().mutex);
  if (std::exchange(TheTerminal().barShown, false)) std::cout << std::endl;
  std::cerr << Host::Console::RenderMarkup(entry.text, false) << std::endl;
}

void StartLogging() {
  Tessaroc::LoggerManager::SetCurrentLoggerProvider(
      std::make_shared<Tessaroc::Log4NetForMorva::Runtime::Log4NetLoggerProvider>());
  Log4Net::Morva::RuntimeInitializer::InitLog4Net();
  Host::Console::AddListener(Host::Console::Source::AnyThread, &ShowTrouble);
}

Host::Routine ShowProgress() {
  while (!Host::Lifecycle::QuitRequested()) {
    DrawProgressBar();
    co_await Host::Seconds(0.1f);
  }
}

void Finish(int exitCode, std::string_view message) {
  DrawProgressBar();
  const std::lock_guard lock(TheTerminal().mutex);
  if (std::exchange(TheTerminal().barShown, false)) std::cout << std::endl;
  (exitCode == 0 ? std::cout : std::cerr) << message << std::endl;
  Host::Lifecycle::RequestQuit(exitCode);
}

void StartUpdater(bool segmented) {
  AppUpdaterManager::Init();
  AppUpdaterManager::AppUpdaterSetDownloadMode(segmented);
  AppUpdaterManager::AppUpdaterSetAppUpdaterRequester(
      std::make_shared<WireletHelper::AppUpdaterRequester::AppUpdaterHttpRequester>());
  AppUpdaterManager::AppUpdaterSetPerformCompletedCallback([](const AppUpdateCompleteInfo& info) {
    const auto installed = AppUpdaterManager::AppUpdaterGetAppInfoManifest();
    if (!installed) return Finish(0, "This package skips the updater");
    Finish(0, Format("{0} {1}", info.VersionUpdated ? "Updated to" : "Already at", installed->version));
  });
  AppUpdaterManager::AppUpdaterSetErrorCallback([](AppUpdaterErrorType code, const std::string& message) {
    Finish(1, Format("Error {0}: {1}", static_cast<int>(code), message));
  });
  AppUpdaterManager::AppUpdaterSetServerMaintenanceCallback([](const auto&) { Finish(1, "Closed for maintenance"); });
  AppUpdaterManager::AppUpdaterSetForceUpdateCallback([](const auto&) { Finish(1, "A newer application is needed"); });
}

int Update(const Options& options, Clock::time_point started) {
  FrameMeter meter(started);
  bool succeeded = false;
  {
    Host::Application application(options.package, options.data);
    Host::Console::SetPrinting(false);
    StartLogging();
    WireletHelper::RegisterTypes();
    StartUpdater(options.segmented);
    Host::StartDetached(ShowProgress());
    if (options.frames) {
      RunTimed(application, meter);
    } else {
      application.Run();
    }
    succeeded = AppUpdaterManager::AppUpdaterIsSucceed();
  }
  // After the application's end, which waits for the saves and the threads.
  if (options.frames) meter.Report();
  return succeeded ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point started = Clock::now();
  Host::FatalSignal::Install();
  Options options;
  CLI::App commandLine("Brings a package's resources up to date.", "update_resources");
  commandLine.add_option("--package", options.package, "The folder that holds settings.json")->required();
  commandLine.add_option("--data", options.data, "The folder for downloads")->required();
  commandLine.add_flag("--segmented", options.segmented, "Fetch several files, and parts of each, at once");
  commandLine.add_flag("--frames", options.frames,
                       "At the end, report the longest frames, the last one and the time to exit");
  try {
    commandLine.parse(argc, argv);
    return Update(options, started);
  } catch (const CLI::ParseError& error) {
    return commandLine.exit(error) == 0 ? 0 : 2;
  } catch (const std::exception& error) {
    std::cerr << "update_resources: " << Tessaroc::ErrorText(error) << '\n';
    return 1;
  }
}
