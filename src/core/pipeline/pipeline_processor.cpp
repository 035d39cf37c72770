#include "core/pipeline/pipeline_processor.h"

#include "base/type_name.h"

namespace Tessaroc::Core::Pipeline {

IPipelineProcessor& BasePipelineProcessor::Register(std::shared_ptr<IFilter> filter) {
  if (!filter) throw NullReferenceError("the filter is absent");
  filter->SetProcessor(this);
  if (!m_filters.empty()) m_filters.back()->Connect(filter.get());
  m_filters.push_back(std::move(filter));
  return *this;
}

bool BasePipelineProcessor::TestAll(IPipelineInput& input) {
  ILogger& log = OrSilent(Logger());
  if (m_filters.empty()) log.Warn("The current pipeline processor has no pipeline filters .");
  bool allPassed = true;
  for (const auto& filter : m_filters) {
    if (!filter->Enabled()) {
      log.WarnFormat("Skip test filter : {0}", SimpleTypeName(typeid(*filter)));
    } else if (filter->Test(input)) {
      log.DebugFormat("Test filter that name is \"{0}\" test success .", SimpleTypeName(typeid(*filter)));
    } else {
      log.ErrorFormat("Test filter that name is \"{0}\" test failure .", SimpleTypeName(typeid(*filter)));
      allPassed = false;
    }
  }
  return allPassed;
}

ProcessResult BasePipelineProcessor::Process(IPipelineInput& input) {
  if (m_filters.empty()) return ProcessResult::Create(ProcessState::Error, "The pipeline has not filter to process !");
  for (const auto& filter : m_filters) {
    if (!filter->Enabled()) {
      OrSilent(Logger()).WarnFormat("Skip execute filter : {0}", SimpleTypeName(typeid(*filter)));
      continue;
    }
    filter->OnPreProcess();
    filter->Execute(input);
    if (filter->State() != FilterState::Completed) {
      return ProcessResult::Create(ProcessState::Error,
                                   Format("Filter : {0} is work error ! Error message : {1}",
                                          SimpleTypeName(typeid(*filter)), Context() ? Context()->Error() : ""));
    }
    filter->OnPostProcess();
  }
  return ProcessResult::Create(ProcessState::Completed);
}

}  // namespace Tessaroc::Core::Pipeline
