#include "core/pipeline/filter_action.h"

#include <cxxabi.h>

#include "base/type_name.h"

namespace Tessaroc::Core::Pipeline {

void Perform(IPipelineFilterAction& action, IFilter& filter, IPipelineInput& input) {
  action.SetState(ActionState::Normal);
  action.BeforeExcute(filter, input);
  action.Execute(filter, input);
  action.EndExcute(filter, input);
}

void AppendErrorLog(IPipelineContext* context, const std::string& message) {
  if (context) context->AppendErrorLog(message);
}

CaughtError CaughtError::Current() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  CaughtError caught{type ? SimpleTypeName(*type) : std::string(), {}};
  try {
    throw;
  } catch (const std::exception& error) {
    caught.message = error.what();
  } catch (...) {
  }
  return caught;
}

ILogger* BaseFilterAction::Logger() {
  if (!m_logger) m_logger = LoggerManager::GetLogger(SimpleTypeName(typeid(*this)));
  return m_logger.get();
}

void BaseFilterAction::BeforeExcute(IFilter&, IPipelineInput&) {
  OrSilent(Logger()).DebugFormat("Begin excute action :{0} ", SimpleTypeName(typeid(*this)));
}

void BaseFilterAction::EndExcute(IFilter&, IPipelineInput&) {
  OrSilent(Logger()).DebugFormat("End excute action :{0}", SimpleTypeName(typeid(*this)));
}

IPipelineContext* BasePipelineFilterActionSequence::Context() {
  if (!BaseFilterAction::Context() && m_getContext) SetContext(m_getContext());
  return BaseFilterAction::Context();
}

void BasePipelineFilterActionSequence::Enqueue(std::shared_ptr<IPipelineFilterAction> action) {
  if (!action) throw ArgumentNullError("action");
  if (std::ranges::count(m_actions, action) > 0) {
    SetState(ActionState::Error);
    return OrSilent(Logger()).ErrorFormat(
        "The action that you want to enque is exist in current actoin sequence! Type name : {0} . ",
        SimpleTypeName(typeid(*action)));
  }
  action->SetContext(Context());
  m_actions.push_back(std::move(action));
}

bool BasePipelineFilterActionSequence::Test(IFilter& filter, IPipelineInput& input) {
  ILogger& log = OrSilent(Logger());
  bool allPassed = true;
  for (const auto& action : Queue(m_actions)) {
    const std::string name = SimpleTypeName(typeid(*action));
    try {
      log.DebugFormat("Begin test action : {0} .", name);
      const bool passed = action->Test(filter, input);
      log.DebugFormat("End test action : {0} .", name);
      if (!passed) log.ErrorFormat("The action that name is \"{0}\" test failure! .", name);
      allPassed &= passed;
    } catch (...) {
      const CaughtError error = CaughtError::Current();
      log.ErrorFormat("Error msg : {0} , stackTrace :  .", error.message);
      RecordException(*action, error);
      return false;
    }
  }
  return allPassed;
}

void BasePipelineFilterActionSequence::BeforeExcute(IFilter&, IPipelineInput&) {
  OrSilent(Logger()).Debug("Begin excute action queue !");
}

void BasePipelineFilterActionSequence::Execute(IFilter& filter, IPipelineInput& input) {
  SetState(ActionState::Normal);
  for (const auto& action : Queue(m_actions)) {
    try {
      Perform(*action, filter, input);
    } catch (...) {
      RecordException(*action, CaughtError::Current());
      SetState(ActionState::Error);
      throw;
    }
    if (action->State() != ActionState::Completed) {
      SetState(ActionState::Error);
      return AppendErrorLog(Context(),
                            Format("The action that name is {0} is execute failure!", SimpleTypeName(typeid(*action))));
    }
  }
  SetState(ActionState::Completed);
}

void BasePipelineFilterActionSequence::EndExcute(IFilter&, IPipelineInput&) {
  OrSilent(Logger()).Debug("End excute action queue ! ");
}

void BasePipelineFilterActionSequence::RecordException(const IPipelineFilterAction& action, const CaughtError& error) {
  AppendErrorLog(Context(), Format("Exception name : {0} . The action that name is {1} is execute failure! error msg : "
                                   "{2} , error stackTrace : ",
                                   error.typeName, SimpleTypeName(typeid(action)), error.message));
}

}  // namespace Tessaroc::Core::Pipeline
