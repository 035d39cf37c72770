/*
 * Plays a tour by polling: coroutines on the main thread wait for texts, scenes and the first
 * download progress, while the per-frame update checks the deadline and a console listener turns
 * errors into exit status 1. A second thread covers frames that stop coming. It shares the
 * whereabouts with the main thread under a lock, and reads the plan, which is in place before the
 * thread starts.
 */
#include "autopilot.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <iostream>

#include "base/format.h"
#include "host/scene/scene.h"
#include "host/system/clock.h"
#include "host/system/lifecycle.h"
#include "host/ui/draw_list.h"
#include "host/ui/input.h"
#include "picture.h"
#include "shell/hot_update/hot_manager.h"

namespace {

/// Long enough for a view's animation to end.
constexpr float kSettleSeconds = 1;

// Takes the first item in drawing order whose whole text matches exactly. The list is built anew
// on each call, so the place is where the text is now.
std::optional<Host::Vec2> PlaceOf(const std::string& text) {
  for (const Host::DrawItem& item : Host::BuildDrawList()) {
    if (item.text == text) return item.frame.CentreOnScreen();
  }
  return std::nullopt;
}

}  // namespace

// The plan and the deadline come first, since the routines, the update and the watchdog all read
// them.
void Autopilot::Fly(Plan plan) {
  m_plan = std::move(plan);
  m_deadline = Host::Clock::RealTimeSinceStart() + m_plan.limitSeconds;
  Host::Console::AddListener(Host::Console::Source::MainThread, {this, &Autopilot::OnLogged});
  StartRoutine(PhotographUpdate());
  StartRoutine(Tour());
  // An infinite limit has no watchdog, as it could not be converted to clock ticks in Watch.
  // OnUpdate's comparison with the deadline then never fails the tour either.
  if (std::isfinite(m_plan.limitSeconds))
    m_watchdog = std::jthread([this](const std::stop_token& stop) { Watch(stop); });
}

void Autopilot::OnUpdate() {
  // This read needs no lock, because the main thread is the only writer.
  if (const std::string& scene = Host::Scenes::Active().Name(); scene != m_whereabouts.scene) {
    Note(m_whereabouts.scene, scene);
  }
  if (Host::Clock::RealTimeSinceStart() < m_deadline) return;
  Fail(Tessaroc::Format("The tour gave up after {0} s waiting for {1}; the scene {2} is active", m_plan.limitSeconds,
                        m_whereabouts.awaited, Host::Scenes::Active().Name()));
}

Host::Routine Autopilot::Tour() {
  for (const std::string& text : m_plan.clicks) {
    Note(m_whereabouts.awaited, "the text \"" + text + '"');
    while (!PlaceOf(text)) co_await Host::NextFrame();
    // Waits again after the text is found, as a view may still be moving into place when its text
    // is first drawn.
    co_await Host::Seconds(kSettleSeconds);
    Photograph(Host::Scenes::Active().Name());
    std::cout << "Clicking \"" << text << '"' << std::endl;
    Note(m_whereabouts.lastClick, text);
    // The text is looked up afresh, since it may have moved during the wait. If it has gone, there
    // is no click and the tour goes on.
    if (const auto place = PlaceOf(text)) Host::Input::Click(*place);
  }
  Note(m_whereabouts.awaited, "the scene " + m_plan.lastScene);
  while (Host::Scenes::Active().Name() != m_plan.lastScene) co_await Host::NextFrame();
  std::cout << "Entered the scene " << m_plan.lastScene << std::endl;
  co_await Host::Seconds(kSettleSeconds);
  Photograph(m_plan.lastScene);
  // Disarms the check in OnUpdate, so that frames run while quitting cannot turn a success into a
  // failure. The watchdog has its own end time and still covers a hang on the way out.
  m_deadline = INFINITY;
  Note(m_whereabouts.awaited, "the player to quit");
  Host::Lifecycle::RequestQuit();
}

Host::Routine Autopilot::PhotographUpdate() {
  using Framework::Resource::HotUpdate::HotManager;
  while (!HotManager::HasInstance()) co_await Host::NextFrame();
  const auto progress = std::make_shared<float>(0);
  // The listener shares ownership of the value, because it stays registered after this coroutine
  // has ended. A report of 0 keeps the wait going.
  HotManager::Instance()->_downloadPercent.Add([progress](float fraction) { *progress = fraction; });
  while (*progress == 0) co_await Host::EndOfFrame();
  Photograph("Update");
}

void Autopilot::Photograph(const std::string& name) {
  if (m_plan.pictureFolder.empty()) return;
  // Two clicks in one scene would otherwise save the second picture over the first.
  const int taken = ++m_picturesTaken[name];
  const std::string path =
      Tessaroc::Format("{0}/{1}{2}.png", m_plan.pictureFolder, name, taken == 1 ? "" : Tessaroc::Format(" {0}", taken));
  SavePicture(path);
  std::cout << "Saved " << path << std::endl;
}

void Autopilot::OnLogged(const Host::Console::Entry& entry) {
  using Kind = Host::Console::Kind;
  // Each kind but these two ends the run, whichever part of the program logged it.
  if (entry.kind != Kind::Plain && entry.kind != Kind::Warning)
    Fail(Host::Console::RenderMarkup(entry.text, isatty(STDOUT_FILENO) != 0));
}

// The caller builds the value before the lock is taken, so the lock is held just for a move.
void Autopilot::Note(std::string& field, std::string value) {
  const std::scoped_lock held(m_whereaboutsLock);
  field = std::move(value);
}

// Runs on its own thread, as the frame that should end the tour may never return. The line goes straight to the
// descriptor, since the stuck main thread may hold the stream's lock.
void Autopilot::Watch(const std::stop_token& stop) {
  // With a limit of 240 s this is 250 s after the thread starts. The cast is needed because
  // fractional seconds do not convert implicitly to the clock's whole ticks.
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(m_plan.limitSeconds + kHungFrameSeconds));
  std::unique_lock held(m_whereaboutsLock);
  std::condition_variable_any never;
  // Nothing notifies this variable: it is a sleep that the jthread's stop request can cut short.
  // The wait gives up the lock, so Note is not held up, and takes it again for the reads below.
  never.wait_until(held, stop, end, [] { return false; });
  if (stop.stop_requested()) return;
  const Whereabouts& where = m_whereabouts;
  const std::string line = Tessaroc::Format(
      "A frame hung: the tour had not ended {0} s after its limit of {1} s, waiting for {2} in the scene {3}; the "
      "last click was {4}\n",
      kHungFrameSeconds, m_plan.limitSeconds, where.awaited, where.scene.empty() ? "(none yet)" : where.scene,
      where.lastClick.empty() ? "(none yet)" : '"' + where.lastClick + '"');
  (void)!write(STDOUT_FILENO, line.data(), line.size());
  // Skips destructors and exit handlers, which could wait for the stuck main thread.
  std::_Exit(1);
}

void Autopilot::Fail(const std::string& line) {
  // Only the first failure is printed. Later ones, such as errors logged while quitting, are
  // dropped.
  if (std::exchange(m_failed, true)) return;
  std::cout << line << std::endl;
  Host::Lifecycle::RequestQuit(1);
}
