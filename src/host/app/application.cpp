#include "host/app/application.h"

#include <atomic>
#include <csignal>
#include <thread>

#include "base/file.h"
#include "base/global.h"
#include "host/gfx/render_loop.h"
#include "host/scene/asset_files.h"
#include "host/scene/built_in_resources.h"
#include "host/scene/world.h"
#include "host/system/console.h"
#include "host/system/frame_time.h"
#include "host/system/lifecycle.h"
#include "host/system/main_thread.h"
#include "host/system/package.h"
#include "host/system/preferences.h"
#include "host/ui/tween.h"
#include "host/ui/ui_dispatcher.h"
#include "host/ui/ui_types.h"

namespace Host {
namespace {

/// Notes SIGINT and SIGTERM for as long as it exists.
class QuitSignals {
 public:
  QuitSignals() : m_interrupt(std::signal(SIGINT, &Note)), m_terminate(std::signal(SIGTERM, &Note)) {}
  ~QuitSignals() {
    std::signal(SIGINT, m_interrupt);
    std::signal(SIGTERM, m_terminate);
    s_arrived = false;
  }

  bool Arrived() const { return s_arrived; }

 private:
  static void Note(int) { s_arrived = true; }

  static inline constinit std::atomic<bool> s_arrived = false;
  sighandler_t m_interrupt;
  sighandler_t m_terminate;
};

}  // namespace

Application::Application(const std::string& packageFolder, const std::string& persistentFolder) {
  try {
    Package::Open(packageFolder, persistentFolder);
  } catch (...) {
    Tessaroc::DestroyGlobals();
    throw;
  }
  Graphics::RegisterTypes();
  RegisterUiTypes();
}

Application::~Application() {
  World::Get().SendQuit();
  Scenes::DestroyAll();
  Routines::StopAll();
  World::Get().FinishFrame();
  Graphics::DestroyPipeline();
  Lifecycle::RunShutdownActions();
  Preferences::Save();
  m_startupHooks.clear();
  Tessaroc::DestroyGlobals();
}

void Application::Start() {
  Lifecycle::RunStartupHooks();
  for (const Tessaroc::Action& hook : std::exchange(m_startupHooks, {})) Console::Guard(hook);
  Graphics::ApplyBuiltInSettings();

  const std::string path = Package::DataFolder() + "/" + Package::Settings().firstScene;
  const std::unique_ptr<Asset> asset = ReadAsset(path, Tessaroc::ReadFile(path), &BuiltInResources::Find);
  const auto* scene = dynamic_cast<const SceneAsset*>(asset.get());
  if (!scene) throw Tessaroc::FormatError(path + ": is no scene file");
  Scenes::Load(scene->Build(), LoadMode::Single);
}

void Application::Step() {
  World& world = World::Get();
  const int fixedSteps = FrameTime::BeginFrame();
  MainThread::RunPosted();
  Input::BeginFrame();
  UiDispatcher::DispatchFrame();
  world.RunFirstFrames();
  for (int i = 0; i < fixedSteps; ++i) world.RunFixedUpdates();
  world.RunUpdates();
  Routines::ResumeDue();
  AdvanceTweens();
  world.RunLateUpdates();
  Graphics::RenderFrame();
  Routines::ResumeEndOfFrame();
  world.FinishFrame();
}

int Application::Run(std::optional<int64_t> frames) {
  constexpr std::chrono::nanoseconds kFrame(1'000'000'000 / 60);
  const QuitSignals signals;
  auto due = std::chrono::steady_clock::now();
  for (int64_t frame = 0; frame != frames && !signals.Arrived() && !Lifecycle::QuitRequested(); ++frame) {
    std::this_thread::sleep_until(due);
    Step();
    due = std::max(due + kFrame, std::chrono::steady_clock::now());
  }
  return Lifecycle::ExitCode();
}

void Application::SetFocused(bool focused) { World::Get().SendFocus(focused); }

void Application::SetPaused(bool paused) {
  World::Get().SendPause(paused);
  if (paused) Preferences::Save();
}

}  // namespace Host
