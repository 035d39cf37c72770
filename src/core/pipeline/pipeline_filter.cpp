#include "core/pipeline/pipeline_filter.h"

#include "base/type_name.h"

namespace Tessaroc::Core::Pipeline {

IPipelineContext* BasePipelineFilter::ProcessorContext() const {
  if (!m_processor) throw NullReferenceError("the filter is not registered with a processor");
  return m_processor->Context();
}

void BasePipelineFilter::SetAction(std::shared_ptr<IPipelineFilterAction> action) {
  m_action = std::move(action);
  if (!m_action) throw NullReferenceError("the action is absent");
  m_action->SetContext(ProcessorContext());
}

void BasePipelineFilter::OnPreProcess() {
  OrSilent(Logger()).DebugFormat("Begin perform filter :{0}", SimpleTypeName(typeid(*this)));
}
void BasePipelineFilter::OnPostProcess() {
  OrSilent(Logger()).DebugFormat("End perform filter :{0}", SimpleTypeName(typeid(*this)));
}

bool BasePipelineFilter::Test(IPipelineInput& input) {
  const auto action = m_action;
  return !action || action->Test(*this, input);
}

void BasePipelineFilter::Execute(IPipelineInput& input) {
  m_state = FilterState::Normal;
  const auto action = m_action;
  try {
    if (action) Perform(*action, *this, input);
    m_state = action && action->State() == ActionState::Error ? FilterState::Error : FilterState::Completed;
  } catch (const std::exception& error) {
    m_state = FilterState::Error;
    Required(ProcessorContext()).AppendErrorLog(Format("Error message : {0} stackTrace : ", error.what()));
  }
}

QueueActionsPipelineFilter::QueueActionsPipelineFilter(bool autoAddActions)
    : m_awaitsAutoAdd(autoAddActions),
      m_sequence(std::make_shared<BasePipelineFilterActionSequence>([this] { return ProcessorContext(); })) {
  m_action = m_sequence;
}

void QueueActionsPipelineFilter::SetProcessor(IPipelineProcessor* processor) {
  BasePipelineFilter::SetProcessor(processor);
  if (processor && std::exchange(m_awaitsAutoAdd, false)) OnAutoAddActions();
}

}  // namespace Tessaroc::Core::Pipeline
