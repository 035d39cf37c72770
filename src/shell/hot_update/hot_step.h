#pragma once

#include <memory>

#include "host/scene/routine.h"
#include "shell/hot_update/hot_context.h"

namespace Framework::Resource::HotUpdate {

enum class HotState { None, WendRil, CheckNeedUpdate, InternalId, UpdateAddressable, Download, SaveVersion };

/// One link of the update. A step that succeeds runs the next inside its own routine; one that fails reports an error
/// and ends, and the chain stands still until ResNet. Owned by a shared_ptr.
class HotStep : public std::enable_shared_from_this<HotStep> {
 public:
  explicit HotStep(HotContext& context, bool continueAfterFailure = false)
      : m_hotContext(context), m_continueAfterFailure(continueAfterFailure) {}
  virtual ~HotStep() = default;

  virtual HotState GetHotState() const = 0;

  /// The network was lost.
  virtual void StopNet();
  /// The user asks for another try. This one runs the step again only when it has failed.
  virtual void ResNet();

  void SetSuccess(bool value) { m_success = value; }
  /// Returns `step`, which may be null.
  std::shared_ptr<HotStep> Next(std::shared_ptr<HotStep> step);

  Host::Routine Execute() { return Run(shared_from_this()); }

 protected:
  virtual Host::Routine OnExecute() = 0;

  /// Goes on to the next step, or after the last raises `_finishUpdate`.
  Host::Routine Finish();
  Host::Routine Succeed();
  void MarkFailed() { m_success = m_running = false; }
  void Fail(std::string_view des, std::string_view error, int id);

  /// Starts the addressable asset system; when that fails, so does the step.
  Host::Routine StartAddressables(bool& started);

  void StopChain();
  void Restart(float restTime);
  void LogReconnect() const;

  HotContext& m_hotContext;

 private:
  static Host::Routine Run(std::shared_ptr<HotStep> step);

  float m_restTime = 0;
  bool m_continueAfterFailure;
  bool m_success = false;
  bool m_running = false;
  std::shared_ptr<HotStep> m_nextStep;
};

}  // namespace Framework::Resource::HotUpdate
