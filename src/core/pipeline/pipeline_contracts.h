#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "base/value.h"

// A job as a chain of filters, each with one action, which may be a queue of actions. The game supplies the concrete
// classes. A processor owns its filters, and a filter its action. One thread at a time.
namespace Tessaroc::Core::Pipeline {

enum class FilterState : uint8_t { Normal, Error, Completed };
enum class ActionState : uint8_t { Normal, Error, Completed };
enum class ProcessState : uint8_t { Completed, Cancled, Error };

struct ProcessResult {
  static ProcessResult Create(ProcessState state, std::optional<std::string> message = {}) {
    return {state, std::move(message)};
  }

  ProcessState State;
  std::optional<std::string> Message;
};

/// Collects the errors of a run.
class IPipelineContext {
 public:
  virtual ~IPipelineContext() = default;

  virtual std::string Error() const = 0;
  virtual void AppendErrorLog(const std::string& message) = 0;
};

class IPipelineInput {
 public:
  virtual ~IPipelineInput() = default;

  virtual std::string Desc() const = 0;
  virtual void SetData(const std::string& key, Value arg) = 0;

  /// A stored value of another type throws InvalidCastError.
  template <class T>
  T GetData(const std::string& key, T defaultVal) const {
    const Value* stored = FindData(key);
    return stored ? stored->Get<T>() : defaultVal;
  }

 private:
  virtual const Value* FindData(const std::string& key) const = 0;
};

class BasePipelineInput : public IPipelineInput {
 public:
  virtual void SetDesc(std::string desc) = 0;
  void SetData(const std::string& key, Value arg) override { m_data.Set(key, std::move(arg)); }

 private:
  const Value* FindData(const std::string& key) const override { return m_data.Find(key); }

  ValueMap m_data;
};

class IPipelineProcessor;

class IFilter {
 public:
  virtual ~IFilter() = default;

  virtual bool Enabled() const = 0;
  virtual IPipelineProcessor* Processor() const = 0;
  virtual void SetProcessor(IPipelineProcessor* processor) = 0;
  virtual IFilter* NextFilter() const = 0;
  virtual FilterState State() const = 0;

  virtual void OnPreProcess() = 0;
  virtual bool Test(IPipelineInput& input) = 0;
  virtual void Execute(IPipelineInput& input) = 0;
  virtual void OnPostProcess() = 0;
  virtual void Connect(IFilter* nextFilter) = 0;
};

class IPipelineFilterAction {
 public:
  virtual ~IPipelineFilterAction() = default;

  virtual ActionState State() const = 0;
  virtual void SetState(ActionState state) = 0;
  virtual IPipelineContext* Context() = 0;
  virtual void SetContext(IPipelineContext* context) = 0;

  virtual bool Test(IFilter& filter, IPipelineInput& input) = 0;
  virtual void BeforeExcute(IFilter& filter, IPipelineInput& input) = 0;
  virtual void Execute(IFilter& filter, IPipelineInput& input) = 0;
  virtual void EndExcute(IFilter& filter, IPipelineInput& input) = 0;
};

class IPipelineFilterActionSequence {
 public:
  using Queue = std::deque<std::shared_ptr<IPipelineFilterAction>>;

  virtual ~IPipelineFilterActionSequence() = default;

  virtual const Queue& Actions() const = 0;
  virtual void Enqueue(std::shared_ptr<IPipelineFilterAction> action) = 0;
};

class IPipelineProcessor {
 public:
  virtual ~IPipelineProcessor() = default;

  virtual IPipelineContext* Context() = 0;
  virtual IPipelineProcessor& Register(std::shared_ptr<IFilter> filter) = 0;
  virtual bool TestAll(IPipelineInput& input) = 0;
  virtual ProcessResult Process(IPipelineInput& input) = 0;
};

}  // namespace Tessaroc::Core::Pipeline
