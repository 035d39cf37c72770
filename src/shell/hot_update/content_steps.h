#pragma once

#include "host/content/operation.h"
#include "shell/hot_update/hot_step.h"

// The steps that fetch the catalogue and the bundles.
namespace Framework::Resource::HotUpdate {

/// Updates the catalogue and collects the keys to download. Every loaded asset is released first.
class HotAddressable final : public HotStep {
 public:
  using HotStep::HotStep;
  HotState GetHotState() const override { return HotState::UpdateAddressable; }
  void StopNet() override { StopChain(); }
  void ResNet() override;

  static std::vector<Host::OperationHandle> GetAllAsyncOperationHandles();
  static void ReleaseAsyncOperationHandles(const std::vector<Host::OperationHandle>& handles);

 private:
  Host::Routine OnExecute() override;
  Host::Routine CollectKeys(bool& collected);
};

/// Downloads the bundles of those keys, and notes whether code was among them.
class HotDownload final : public HotStep {
 public:
  static constexpr std::string_view _dllLabel = "ag__hotupdatedll";

  using HotStep::HotStep;
  HotState GetHotState() const override { return HotState::Download; }
  void StopNet() override { StopChain(); }
  void ResNet() override;

 private:
  Host::Routine OnExecute() override;
  Host::Routine DownLoad();
  Host::Routine CheckDownload();
  Host::Routine Attempt(bool& succeeded);

  int m_curDownCount = 0;
};

}  // namespace Framework::Resource::HotUpdate
