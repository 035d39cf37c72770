#pragma once

#include "shell/hot_update/hot_step.h"

// The steps that learn, judge and record the content's version.
namespace Framework::Resource::HotUpdate {

/// Starts the addressable asset system and reads the remote configuration.
class HotWendRil final : public HotStep {
 public:
  using HotStep::HotStep;
  HotState GetHotState() const override { return HotState::WendRil; }
  void StopNet() override;
  void ResNet() override;

 private:
  Host::Routine OnExecute() override;
};

/// Decides between nothing to do, new content, and a new application from the store.
class HotCheckNeedUpdate final : public HotStep {
 public:
  using HotStep::HotStep;
  HotState GetHotState() const override { return HotState::CheckNeedUpdate; }

 private:
  Host::Routine OnExecute() override;
};

/// Records the new version, and demands a restart when running code has changed.
class HotSaveVersion final : public HotStep {
 public:
  using HotStep::HotStep;
  HotState GetHotState() const override { return HotState::SaveVersion; }

 private:
  Host::Routine OnExecute() override;
};

}  // namespace Framework::Resource::HotUpdate
