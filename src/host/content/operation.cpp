/*
 * Drives each operation by calling its step once a frame on the main thread until it has a status.
 * RunFrameOf posts itself again until then and alone fires the completion callbacks; Wait only
 * repeats Advance.
 */
#include "host/content/operation.h"

#include <thread>

#include "base/global.h"
#include "host/system/console.h"
#include "host/system/main_thread.h"

namespace Host {
namespace {

using Detail::Operation;

void RunFrameOf(const std::shared_ptr<Operation>& operation) {
  operation->Advance();
  if (operation->status == OperationStatus::None) return MainThread::Post([operation] { RunFrameOf(operation); });
  // Set before the callbacks run, so that one added by them is posted and not lost with the
  // emptied event.
  operation->announced = true;
  std::exchange(operation->completed, {})();
}

}  // namespace

std::shared_ptr<Operation> Operation::Start(Step step) {
  const auto operation = std::make_shared<Operation>();
  operation->step = std::move(step);
  MainThread::Post([operation] { RunFrameOf(operation); });
  return operation;
}

void Operation::Advance() {
  if (status != OperationStatus::None || advancing) return;
  advancing = true;
  try {
    if (step(*this)) status = OperationStatus::Succeeded;
  } catch (const std::exception& failure) {
    status = OperationStatus::Failed;
    error = failure.what();
    step = nullptr;
    std::exchange(onLetGo, {})();
  }
  advancing = false;
}

void OperationHandle::OnCompleted(Tessaroc::Action callback) const {
  if (!m_operation || m_operation->announced) return MainThread::Post(std::move(callback));
  m_operation->completed.Add([callback] { Console::Guard(callback); });
}

void OperationHandle::Wait() const {
  const OperationHandle self = *this;
  // Within the operation's own step, Advance would do nothing and this loop would never end, so it
  // returns at once.
  while (!self.IsDone() && !self.m_operation->advancing) {
    self.m_operation->Advance();
    if (!self.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void OperationHandle::Release() const {
  if (!IsValid()) return;
  m_operation->released = true;
  // Keeps the operation alive should onLetGo destroy this handle.
  const std::shared_ptr<Operation> operation = m_operation;
  operation->status = OperationStatus::Failed;
  operation->result.reset();
  operation->step = nullptr;
  std::exchange(operation->onLetGo, {})();
}

}  // namespace Host
