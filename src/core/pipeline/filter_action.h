#pragma once

#include <functional>

#include "core/logging/logger.h"
#include "core/pipeline/pipeline_contracts.h"

namespace Tessaroc::Core::Pipeline {

/// The class name and message of the exception being handled, whatever its type.
struct CaughtError {
  static CaughtError Current();

  std::string typeName;
  std::string message;
};

class BaseFilterAction : public IPipelineFilterAction {
 public:
  /// Named after the action's class. May be null.
  virtual ILogger* Logger();

  ActionState State() const override { return m_state; }
  void SetState(ActionState state) override { m_state = state; }
  IPipelineContext* Context() override { return m_context; }
  void SetContext(IPipelineContext* context) override { m_context = context; }

  void BeforeExcute(IFilter& filter, IPipelineInput& input) override;
  void EndExcute(IFilter& filter, IPipelineInput& input) override;

 private:
  std::shared_ptr<ILogger> m_logger;
  ActionState m_state = ActionState::Normal;
  IPipelineContext* m_context = nullptr;
};

/// Runs its actions in order, and fails at the first that does not set itself Completed.
class BasePipelineFilterActionSequence : public BaseFilterAction, public IPipelineFilterActionSequence {
 public:
  explicit BasePipelineFilterActionSequence(std::function<IPipelineContext*()> context)
      : m_getContext(std::move(context)) {}

  IPipelineContext* Context() override;
  const Queue& Actions() const override { return m_actions; }

  /// An action that is queued already puts the sequence in Error.
  void Enqueue(std::shared_ptr<IPipelineFilterAction> action) override;

  bool Test(IFilter& filter, IPipelineInput& input) override;
  void BeforeExcute(IFilter& filter, IPipelineInput& input) override;
  void Execute(IFilter& filter, IPipelineInput& input) override;
  void EndExcute(IFilter& filter, IPipelineInput& input) override;

 private:
  void RecordException(const IPipelineFilterAction& action, const CaughtError& error);

  std::function<IPipelineContext*()> m_getContext;
  Queue m_actions;
};

/// Resets the action's state, and makes its three calls.
void Perform(IPipelineFilterAction& action, IFilter& filter, IPipelineInput& input);

/// Adds the message to the context's error log; without a context it is dropped.
void AppendErrorLog(IPipelineContext* context, const std::string& message);

}  // namespace Tessaroc::Core::Pipeline
