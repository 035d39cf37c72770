#pragma once

#include "core/pipeline/filter_action.h"

namespace Tessaroc::Core::Pipeline {

/// Runs one action. Only the state Error, or an exception, fails the filter.
class BasePipelineFilter : public IFilter {
 public:
  /// May be null.
  virtual ILogger* Logger() = 0;

  bool Enabled() const override { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  IPipelineProcessor* Processor() const override { return m_processor; }
  void SetProcessor(IPipelineProcessor* processor) override { m_processor = processor; }
  IFilter* NextFilter() const override { return m_next; }
  void Connect(IFilter* nextFilter) override { m_next = nextFilter; }
  FilterState State() const override { return m_state; }
  void SetState(FilterState state) { m_state = state; }

  /// The filter must be registered first.
  virtual void SetAction(std::shared_ptr<IPipelineFilterAction> action);

  void OnPreProcess() override;
  bool Test(IPipelineInput& input) override;
  void Execute(IPipelineInput& input) override;
  void OnPostProcess() override;

 protected:
  /// Throws before the filter is registered.
  IPipelineContext* ProcessorContext() const;

  std::shared_ptr<IPipelineFilterAction> pAction;

 private:
  bool m_enabled = true;
  IPipelineProcessor* m_processor = nullptr;
  IFilter* m_next = nullptr;
  FilterState m_state = FilterState::Normal;
};

/// A filter whose action is a sequence.
class QueueActionsPipelineFilter : public BasePipelineFilter {
 public:
  /// With `autoAddActions`, OnAutoAddActions runs once, when the filter is first registered.
  explicit QueueActionsPipelineFilter(bool autoAddActions = false);

  void SetProcessor(IPipelineProcessor* processor) override;

  /// The filter must be registered first.
  void Enqueue(std::shared_ptr<IPipelineFilterAction> action) { pSequence->Enqueue(std::move(action)); }

 protected:
  virtual void OnAutoAddActions() {}

  /// Read when the filter is first registered.
  bool autoAddActions;
  /// Also the filter's action.
  const std::shared_ptr<BasePipelineFilterActionSequence> pSequence;

 private:
  bool m_autoAdded = false;
};

}  // namespace Tessaroc::Core::Pipeline
