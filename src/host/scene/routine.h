#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <source_location>
#include <utility>

namespace Host {

namespace Detail {
struct RoutineRun;
}

/// Work that is spread over frames. Nothing runs until it is started, by Component::StartRoutine or StartDetached, or
/// awaited by another routine, which then goes on as soon as this one ends and receives its exception.
///
///   Routine Blink(Ref<SceneObject> lamp) {
///     lamp->SetActive(false);
///     co_await Seconds(0.5f);
///     lamp->SetActive(true);
///   }
///
/// Take parameters by value and hold resources by RAII: a stop destroys the routine where it waits. Never write one as
/// a lambda that captures. g++ 12 destroys a lambda or aggregate twice when it is made inside a co_await expression:
/// give it a name first.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    // The default argument is read where the compiler makes the promise, inside the routine's own function.
    explicit promise_type(std::source_location made = std::source_location::current())
        : function(made.function_name()) {}

    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    Detail::RoutineRun* run = nullptr;
    std::coroutine_handle<promise_type> caller;
    std::exception_ptr error;
    const char* function;  ///< As the compiler names it, for the exception entry.
  };
  using Frame = std::coroutine_handle<promise_type>;

  /// No routine: starting it does nothing, and awaiting it does not wait.
  Routine() = default;
  Routine(Routine&& other) noexcept : m_frame(std::exchange(other.m_frame, {})) {}
  Routine& operator=(Routine other) noexcept {
    std::swap(m_frame, other.m_frame);
    return *this;
  }
  ~Routine() {
    if (m_frame) m_frame.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(m_frame); }

  bool await_ready() const noexcept { return !m_frame || m_frame.done(); }
  void await_suspend(Frame caller) const noexcept;
  void await_resume() const;

 private:
  friend struct Detail::RoutineRun;
  explicit Routine(Frame frame) : m_frame(frame) {}

  Frame m_frame;
};

/// Names a started routine. Harmless once that has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  bool IsRunning() const;

  /// Ends the routine with those nested in it. Called from inside, it takes effect at the next co_await.
  void Stop() const;

 private:
  friend RoutineHandle StartDetached(Routine routine);
  friend class Component;
  explicit RoutineHandle(std::weak_ptr<Detail::RoutineRun> run) : m_run(std::move(run)) {}

  std::weak_ptr<Detail::RoutineRun> m_run;
};

/// Runs a routine that belongs to no component, at once up to its first wait. It ends with the application at the
/// latest.
RoutineHandle StartDetached(Routine routine);

/// Waits for a later frame by which this much scaled time has passed.
class Seconds : public std::suspend_always {
 public:
  explicit Seconds(float seconds) : m_seconds(seconds) {}
  void await_suspend(Routine::Frame frame) const;

 private:
  float m_seconds;
};

class NextFrame : public Seconds {
 public:
  NextFrame() : Seconds(0) {}
};

/// Waits until the frame is rendered; when it already is, until the next one is.
class EndOfFrame : public std::suspend_always {
 public:
  EndOfFrame() {}
  void await_suspend(Routine::Frame frame) const;
};

/// Waits until a polled operation, given as a handle or a pointer, is done. One that is done already costs no frame.
template <class Operation>
Routine Finished(Operation operation) {
  if constexpr (requires { operation.IsDone(); }) {
    while (!operation.IsDone()) co_await NextFrame();
  } else {
    while (!operation->IsDone()) co_await NextFrame();
  }
}

/// For the application.
namespace Routines {
void ResumeDue();
void ResumeEndOfFrame();
void StopAll();
}  // namespace Routines

}  // namespace Host
