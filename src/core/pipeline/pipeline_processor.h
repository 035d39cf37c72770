#pragma once

#include <list>

#include "core/logging/logger.h"
#include "core/pipeline/pipeline_contracts.h"

namespace Tessaroc::Core::Pipeline {

/// Runs the enabled filters in the order of registration. A concrete processor supplies the context and the logger.
class BasePipelineProcessor : public IPipelineProcessor {
 public:
  virtual ILogger* Logger() { return nullptr; }
  IPipelineContext* Context() override { return nullptr; }

  IPipelineProcessor& Register(std::shared_ptr<IFilter> filter) override;

  /// Asks every filter, also after one has refused. Process does not call it.
  bool TestAll(IPipelineInput& input) override;

  /// Stops at the first filter that does not complete.
  ProcessResult Process(IPipelineInput& input) override;

 private:
  std::list<std::shared_ptr<IFilter>> m_filters;
};

}  // namespace Tessaroc::Core::Pipeline
