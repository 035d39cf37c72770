#include "shell/hot_update/hot_step.h"

#include "base/errors.h"
#include "shell/hot_update/hot_manager.h"

namespace Framework::Resource::HotUpdate {

using Host::Routine;

std::shared_ptr<HotStep> HotStep::Next(std::shared_ptr<HotStep> step) {
  m_nextStep = step;
  return step;
}

Routine HotStep::Run(std::shared_ptr<HotStep> step) {
  step->m_hotContext._step = step;
  step->m_running = true;
  if (step->m_restTime > 0) co_await Host::Seconds(std::exchange(step->m_restTime, 0));
  co_await step->OnExecute();
}

Routine HotStep::Finish() {
  if (!m_nextStep) {
    m_hotContext.Manager()._finishUpdate();
  } else if (m_success || m_continueAfterFailure) {
    co_await m_nextStep->Execute();
  }
}

Routine HotStep::Succeed() {
  m_success = true;
  return Finish();
}

void HotStep::Fail(std::string_view des, std::string_view error, int id) {
  MarkFailed();
  m_hotContext.Error(des, error, id);
}

Routine HotStep::StartAddressables(bool& started) {
  const auto keep = [&started](bool result) { started = result; };
  Routine starting = HotManager::InitAddressableWithTimeout(15, keep);
  co_await starting;
  if (!started) Fail("Stowables.InitializeAsync", "failed", HotUpdateErrorType::FetchWendril);
}

void HotStep::StopNet() { m_hotContext.Info("断网", "请检查网络连接"); }

void HotStep::ResNet() {
  if (!m_running && !m_success) Restart(0);
  LogReconnect();
}

void HotStep::LogReconnect() const { m_hotContext.Info("重新连接", "重新连接啦....."); }

void HotStep::StopChain() {
  MarkFailed();
  m_hotContext.Manager().StopAllRoutines();
}

void HotStep::Restart(float restTime) {
  // The chain may have run on behind the dialog.
  StopChain();
  m_restTime = restTime;
  m_hotContext.Manager().StartRoutine(Execute());
}

}  // namespace Framework::Resource::HotUpdate
