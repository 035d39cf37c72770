/*
 * Drives coroutines over frames from one shared list of runs. StartDetached lists a routine and
 * runs it to its first wait, where Seconds or EndOfFrame notes in the run what it waits for. The
 * two resume passes then continue the runs that are due and erase the ended ones. An awaited
 * routine joins its caller's run as the innermost frame.
 */
#include "host/scene/routine.h"

#include <vector>

#include "base/format.h"
#include "base/global.h"
#include "host/scene/detail/hook_guard.h"
#include "host/scene/routine_run.h"
#include "host/system/console.h"
#include "host/system/frame_time.h"

namespace Host {
namespace {

using Detail::RoutineRun;

struct Scheduler {
  std::vector<std::shared_ptr<RoutineRun>> runs;
  int64_t endOfFramePass = 0;
};

Scheduler& TheScheduler() { return Tessaroc::Global<Scheduler>(); }

template <class IsDue>
void ResumeWhere(IsDue isDue) {
  auto& runs = TheScheduler().runs;
  // By index, because a resumed routine may start others, and the growing list would invalidate
  // iterators.
  for (size_t i = 0; i < runs.size(); ++i) {
    RoutineRun& run = *runs[i];
    if (!run.ended && isDue(run)) run.Resume();
  }
  std::erase_if(runs, [](const auto& run) { return run->ended; });
}

}  // namespace

std::shared_ptr<RoutineRun> RoutineRun::Schedule(Routine routine) {
  const auto run = std::make_shared<RoutineRun>();
  // Read before the move below empties the routine. It must have a frame, as promise() on a null
  // handle is undefined.
  run->innermost = routine.m_frame;
  run->innermost.promise().run = run.get();
  run->root = std::move(routine);
  TheScheduler().runs.push_back(run);
  return run;
}

void RoutineRun::Resume() {
  executing = true;
  // Every call and return between nested routines comes back here, so that a stop is seen at each of them.
  while (!ended) {
    // Awaiting a nested routine changes innermost, so the loop goes on with that one; a timed wait
    // leaves it alone and breaks out. If A awaits B, this resumes A, then B, then A again once B
    // is done.
    const Routine::Frame frame = innermost;
    frame.resume();
    if (frame.done()) {
      innermost = frame.promise().caller;
      if (!innermost) ended = true;
      if (ended && frame.promise().error) Report(frame.promise().error);
    } else if (innermost == frame) {
      break;
    }
  }
  executing = false;
  if (ended) Stop();
}

void RoutineRun::Report(const std::exception_ptr& error) const {
  // Without the return type, which compilers spell as "Host::Routine" or as the source has it.
  std::string_view function = raisedIn ? raisedIn : "";
  // "Host::Routine Game::Rocket::BurnOut()" becomes "Game::Rocket::BurnOut()".
  if (const size_t space = function.find(' '); space != function.npos && function.substr(0, space).ends_with("Routine"))
    function.remove_prefix(space + 1);
  const std::string routine = Tessaroc::Format("routine {0}", function);
  try {
    std::rethrow_exception(error);
  } catch (...) {
    Console::CurrentException(owner ? HookPlace(*owner, routine) : routine);
  }
}

void RoutineRun::Stop() {
  ended = true;
  // A coroutine must not be destroyed while it runs, so a stop from inside just sets the flag, and
  // Resume calls Stop again at its end.
  if (!executing) const Routine abandoned = std::move(root);
}

// A routine that awaits another receives the same exception, so the innermost one that raised it is kept.
void Routine::promise_type::unhandled_exception() {
  error = std::current_exception();
  if (run && run->raised != error) {
    run->raised = error;
    run->raisedIn = function;
  }
}

void Routine::await_suspend(Frame caller) const noexcept {
  promise_type& promise = m_frame.promise();
  promise.caller = caller;
  promise.run = caller.promise().run;
  promise.run->innermost = m_frame;
}

void Routine::await_resume() const {
  if (m_frame && m_frame.promise().error) std::rethrow_exception(m_frame.promise().error);
}

bool RoutineHandle::IsRunning() const {
  const auto run = m_run.lock();
  return run && !run->ended;
}

void RoutineHandle::Stop() const {
  if (const auto run = m_run.lock()) run->Stop();
}

RoutineHandle StartDetached(Routine routine) {
  if (!routine) return {};
  const auto run = RoutineRun::Schedule(std::move(routine));
  run->Resume();
  return RoutineHandle(run);
}

void Seconds::await_suspend(Routine::Frame frame) const {
  // Lets frames of 0.1 s add up to a wait of 0.3f.
  constexpr double kRounding = 1e-6;
  RoutineRun& run = *frame.promise().run;
  run.waitsForEndOfFrame = false;
  run.waitBegan = FrameTime::Count();
  // From time 0, 0.3f is about 0.30000001, which three steps of 0.1 miss; the wake time of about
  // 0.299999 is reached.
  run.wakeTime = FrameTime::Now() + m_seconds - kRounding;
}

void EndOfFrame::await_suspend(Routine::Frame frame) const {
  RoutineRun& run = *frame.promise().run;
  run.waitsForEndOfFrame = true;
  run.waitBegan = TheScheduler().endOfFramePass;
}

void Routines::ResumeDue() {
  ResumeWhere([frame = FrameTime::Count(), now = FrameTime::Now()](const RoutineRun& run) {
    return !run.waitsForEndOfFrame && run.waitBegan < frame && run.wakeTime <= now;
  });
}

void Routines::ResumeEndOfFrame() {
  // The pass is counted up before the runs are tested. A wait begun in pass 5 records 5, so it is
  // not due until pass 6, even if it began during pass 5 itself.
  ResumeWhere([pass = ++TheScheduler().endOfFramePass](const RoutineRun& run) {
    return run.waitsForEndOfFrame && run.waitBegan < pass;
  });
}

void Routines::StopAll() {
  auto& runs = TheScheduler().runs;
  for (size_t i = 0; i < runs.size(); ++i) runs[i]->Stop();
}

}  // namespace Host
