/*
 * Runs filters through a processor and checks where processing stops, what is reported and that
 * exceptions are turned into an Error result. A filter carries either one action or a queue of
 * them, and the actions count their runs in the input, which travels along the whole chain. The
 * processor under test can also be its own context, in which case failures are appended to its
 * error text.
 */
#include <gmock/gmock.h>

#include "core/pipeline/pipeline_filter.h"
#include "core/pipeline/pipeline_processor.h"

namespace Tessaroc::Core::Pipeline {
namespace {

using testing::HasSubstr;

struct Input : BasePipelineInput {
  std::string Desc() const override { return {}; }
  void SetDesc(std::string) override {}
};

struct Processor : BasePipelineProcessor, IPipelineContext {
  IPipelineContext* Context() override { return this; }
  std::string Error() const override { return errors; }
  void AppendErrorLog(const std::string& message) override { errors += message; }
  std::string errors;
};

/// Counts its runs in the input, then ends in the given state, or without one throws.
struct Step : BaseFilterAction {
  explicit Step(std::optional<ActionState> ending) : ending(ending) {}
  bool Test(IFilter&, IPipelineInput&) override { return ending.has_value(); }
  void Execute(IFilter&, IPipelineInput& input) override {
    // Counted before the throw, so a run that fails is included in the total.
    input.SetData("runs", input.GetData("runs", 0) + 1);
    if (!ending) throw IoError("boom");
    SetState(*ending);
  }
  std::optional<ActionState> ending;
};

struct Single : BasePipelineFilter {
  ILogger* Logger() override { return nullptr; }
};

struct Queue : QueueActionsPipelineFilter {
  explicit Queue(std::optional<ActionState> ending) : QueueActionsPipelineFilter(true), ending(ending) {}
  ILogger* Logger() override { return nullptr; }
  void OnAutoAddActions() override {
    // The ending under test comes first, so the second step runs only if the first one completed.
    Enqueue(std::make_shared<Step>(ending));
    Enqueue(std::make_shared<Step>(ActionState::Completed));
  }
  std::optional<ActionState> ending;
};

TEST(Pipeline, StopsAtTheFirstFilterThatDoesNotComplete) {
  // Every row starts with one run from the first filter, whose Normal ending lets a single-action
  // filter pass. Completed then adds two queued steps and the last filter: 1 + 2 + 1 = 4. In a
  // queue, Normal or an exception stops at the first step, so the total is 1 + 1 = 2.
  const struct {
    std::optional<ActionState> ending;
    int runs;
    std::string message;
  } cases[] = {
      {ActionState::Completed, 4, ""},
      {ActionState::Normal, 2,
       "Filter : Queue is work error ! Error message : The action that name is Step is execute"},
      {std::nullopt, 2, "Exception name : IoError . The action that name is Step is execute failure! error msg : boom"},
  };
  for (const auto& [ending, runs, message] : cases) {
    Processor processor;
    const auto first = std::make_shared<Single>(), last = std::make_shared<Single>();
    // Its steps would fail TestAll and throw in Process, so the Completed row shows that a
    // disabled filter is neither tested nor run.
    const auto disabled = std::make_shared<Queue>(std::nullopt);
    disabled->SetEnabled(false);
    processor.Register(first).Register(std::make_shared<Single>()).Register(disabled);
    processor.Register(std::make_shared<Queue>(ending)).Register(last);
    // Actions are set after registration, which works because the processor and the test share the
    // same filter objects.
    first->SetAction(std::make_shared<Step>(ActionState::Normal));
    last->SetAction(std::make_shared<Step>(ActionState::Completed));

    Input input;
    EXPECT_EQ(processor.TestAll(input), ending.has_value());
    const ProcessResult result = processor.Process(input);
    EXPECT_EQ(result.State, message.empty() ? ProcessState::Completed : ProcessState::Error);
    EXPECT_THAT(result.Message.value_or(""), HasSubstr(message));
    EXPECT_EQ(input.GetData("runs", 0), runs);
  }
}

// Throws an int, which has no what() text, so the log can give only the type name and an empty
// message.
struct Throws : BaseFilterAction {
  bool Test(IFilter&, IPipelineInput&) override { throw 7; }
  void Execute(IFilter&, IPipelineInput&) override { throw 7; }
};

struct Failing : QueueActionsPipelineFilter {
  ILogger* Logger() override { return nullptr; }
  ActionState SequenceState() const { return pSequence->State(); }
};

TEST(Pipeline, NoExceptionLeavesProcessWithOrWithoutAContext) {
  // The rows are built once and their actions are used again in the pass without a context, while
  // processors and filters are new for each row.
  const struct {
    bool queued;
    std::shared_ptr<IPipelineFilterAction> action;
    bool passesTest;
    std::string logged;
  } cases[] = {
      {false, std::make_shared<Step>(std::nullopt), false, "Error message : boom stackTrace : "},
      {true, std::make_shared<Step>(ActionState::Normal), true, "The action that name is Step is execute failure!"},
      {true, std::make_shared<Throws>(), false,
       "Exception name : int . The action that name is Throws is execute failure! error msg :  ,"},
  };
  for (const bool withContext : {true, false}) {
    for (const auto& [queued, action, passesTest, logged] : cases) {
      Processor withLog;
      BasePipelineProcessor withoutLog;
      IPipelineProcessor& processor = withContext ? static_cast<IPipelineProcessor&>(withLog) : withoutLog;
      const auto single = std::make_shared<Single>();
      const auto queue = std::make_shared<Failing>();
      processor.Register(queued ? std::shared_ptr<IFilter>(queue) : single);
      if (queued) {
        queue->Enqueue(action);
      } else {
        single->SetAction(action);
      }

      Input input;
      EXPECT_EQ(processor.TestAll(input), passesTest);
      // Starts as Completed so that the Error expected below can only come from Process.
      ProcessResult result = ProcessResult::Create(ProcessState::Completed);
      ASSERT_NO_THROW(result = processor.Process(input));
      EXPECT_EQ(result.State, ProcessState::Error);
      if (queued) {
        EXPECT_EQ(queue->SequenceState(), ActionState::Error);
      }
      // Without a context withLog is never run, and the empty text expected then matches any
      // string.
      EXPECT_THAT(withLog.errors, HasSubstr(withContext ? logged : ""));
    }
  }
}

}  // namespace
}  // namespace Tessaroc::Core::Pipeline
