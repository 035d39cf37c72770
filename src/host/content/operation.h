#pragma once

#include <any>
#include <memory>
#include <string>

#include "base/event.h"

namespace Host {

enum class OperationStatus { None, Succeeded, Failed };

namespace Detail {

struct Operation {
  /// Called once a frame, and by a blocking wait, until it answers true or throws.
  using Step = Tessaroc::Delegate<bool(Operation&)>;

  static std::shared_ptr<Operation> Start(Step step);
  void Advance();

  Step step;
  bool advancing = false;
  bool announced = false;
  bool released = false;
  OperationStatus status = OperationStatus::None;
  std::string error;
  float progress = 0;
  std::any result;
  Tessaroc::Event<void()> completed;
  Tessaroc::Action onLetGo;  ///< When it fails or is released, whichever comes first.
};

}  // namespace Detail

/// Names an operation of the addressable asset system; copies name the same one. Nothing here throws. Once it is
/// released through any copy, the operation is abandoned, gives up what it holds, and reads as failed.
class OperationHandle {
 public:
  OperationHandle() = default;
  explicit OperationHandle(std::shared_ptr<Detail::Operation> operation) : m_operation(std::move(operation)) {}

  bool IsValid() const { return m_operation && !m_operation->released; }
  OperationStatus Status() const { return IsValid() ? m_operation->status : OperationStatus::Failed; }
  bool IsDone() const { return Status() != OperationStatus::None; }
  bool Succeeded() const { return Status() == OperationStatus::Succeeded; }
  std::string Error() const { return IsValid() ? m_operation->error : "the operation was released"; }

  /// What it gave, of whatever type; empty unless it succeeded. Handle<T> gives it as a T.
  std::any Result() const { return Succeeded() ? m_operation->result : std::any(); }

  /// From 0 to 1.
  float Progress() const { return IsDone() ? 1 : m_operation->progress; }

  /// `callback` runs once, at the start of a frame, when the operation is done or abandoned.
  void OnCompleted(Tessaroc::Action callback) const;

  /// Blocks until it is done. No frame passes, and no other operation or callback runs.
  void Wait() const;

  void Release() const;

 protected:
  std::shared_ptr<Detail::Operation> m_operation;
};

template <class T>
class Handle : public OperationHandle {
 public:
  using OperationHandle::OperationHandle;

  /// A default T unless it succeeded.
  T Result() const { return Succeeded() ? std::any_cast<T>(m_operation->result) : T(); }

  T WaitForResult() const {
    Wait();
    return Result();
  }
};

/// Releases a reference when it goes out of scope, as it does when its routine is stopped. Await it by its address.
template <class T>
class ScopedHandle : public Handle<T> {
 public:
  ScopedHandle(Handle<T> handle) : Handle<T>(std::move(handle)) {}
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle() { this->Release(); }
};

}  // namespace Host
