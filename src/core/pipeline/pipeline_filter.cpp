#include "core/pipeline/pipeline_filter.h"

#include "base/type_name.h"

namespace Tessaroc::Core::Pipeline {

IPipelineContext* BasePipelineFilter::ProcessorContext() const {
  if (!m_processor) throw NullReferenceError("the filter is not registered with a processor");
  return m_processor->Context();
}

void BasePipelineFilter::SetAction(std::shared_ptr<IPipelineFilterAction> action) {
  pAction = std::move(action);
  if (!pAction) throw NullReferenceError("the action is absent");
  pAction->SetContext(ProcessorContext());
}

void BasePipelineFilter::OnPreProcess() {
  OrSilent(Logger()).DebugFormat("Begin perform filter :{0}", SimpleTypeName(typeid(*this)));
}
void BasePipelineFilter::OnPostProcess() {
  OrSilent(Logger()).DebugFormat("End perform filter :{0}", SimpleTypeName(typeid(*this)));
}

bool BasePipelineFilter::Test(IPipelineInput& input) {
  const auto action = pAction;
  return !action || action->Test(*this, input);
}

void BasePipelineFilter::Execute(IPipelineInput& input) {
  m_state = FilterState::Normal;
  const auto action = pAction;
  try {
    if (action) Perform(*action, *this, input);
    m_state = action && action->State() == ActionState::Error ? FilterState::Error : FilterState::Completed;
  } catch (...) {
    m_state = FilterState::Error;
    const CaughtError error = CaughtError::Current();
    AppendErrorLog(m_processor ? m_processor->Context() : nullptr,
                   Format("Error message : {0} stackTrace : ", error.message));
  }
}

QueueActionsPipelineFilter::QueueActionsPipelineFilter(bool autoAddActions)
    : autoAddActions(autoAddActions),
      pSequence(std::make_shared<BasePipelineFilterActionSequence>([this] { return ProcessorContext(); })) {
  pAction = pSequence;
}

void QueueActionsPipelineFilter::SetProcessor(IPipelineProcessor* processor) {
  BasePipelineFilter::SetProcessor(processor);
  if (processor && autoAddActions && !std::exchange(m_autoAdded, true)) OnAutoAddActions();
}

}  // namespace Tessaroc::Core::Pipeline
