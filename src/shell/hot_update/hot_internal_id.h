#pragma once

#include "host/content/stowables.h"
#include "shell/hot_update/hot_step.h"

namespace Framework::Resource::HotUpdate {

/// From here on, sends shipped bundles to the package, and all else to the remote version's folder. The transform keeps
/// the addresses and the version of its run, so it serves every later load, also once the game destroys HotManager.
class HotInternalId final : public HotStep {
 public:
  using HotStep::HotStep;
  HotState GetHotState() const override { return HotState::InternalId; }

  std::string SetAssetUrl();
  void SetCustomAddress();
  std::string Stowables_InternalIdTransformFunc(const Host::Stowables::Location& location) const;

  /// Why the transform cannot serve `catalogue` on a device whose base address is `addressableUrl`, or nothing when it
  /// can. The folder of its hash id, on the chosen host, must be that address: every later check for new content asks
  /// there, so a catalogue of another address would leave the device unable to find any.
  static std::optional<std::string> WrongAddressOf(const Host::Catalogue& catalogue, const std::string& addressableUrl);

 private:
  Host::Routine OnExecute() override;
  std::string BundleRoot() const;

  std::vector<std::string> m_bundleCacheList;
  std::string m_addressableUrl;
  std::string m_assetUrl;
  std::string m_remoteVersion;
};

}  // namespace Framework::Resource::HotUpdate
