#pragma once

#include <memory>
#include <string>

#include "bundles/common/res_manifest.h"
#include "core/events/aot_event_manager.h"
#include "host/scene/asset.h"
#include "host/scene/component.h"
#include "updater/records/app_updater_callbacks.h"
#include "wirelet/stream/wirelet_client.h"

namespace Game {

/// Takes the player from the login to the open sea as a game does: signs in through the SDK, goes through the gate to
/// the harbour server and asks it for a berth, brings the resources up to date, reads the tide table out of an updated
/// bundle, and enters the game scene. Each step logs one line; a failed one is logged as an error and ends the voyage,
/// which can then be started again. Lives on the game's origin, across scenes.
class Voyage final : public Host::Component {
 public:
  /// Ignored while a voyage is under way.
  void SetSail();
  bool Sailing() const { return m_sailing; }

  /// For the HUD. Empty until a voyage has come that far.
  const std::string& Greeting() const { return m_greeting; }
  const std::string& Tides() const { return m_tides; }

  /// Each step's line as it is logged. That of a failure begins with "Failed".
  Tessaroc::Event<void(const std::string& line)> Evt_Progress;

 private:
  struct Leg;

  void OnUpdate() override { m_harbour.Update(); }
  void OnDestroy() override;

  Host::Routine Sail();
  void Report(const std::string& line, bool failed);

  // The steps. Each starts its work and ends the current leg from a callback.
  void SignIn();
  void StopListeningForSignIn();
  void ReachHarbour();
  void AskForBerth();
  void UpdateResources();
  void ReadTides();

  void OnSignedIn(const Framework::Utils::AOTEventManager::Payload& payload);
  void OnSignInFailed(const Framework::Utils::AOTEventManager::Payload& payload);
  void OnThroughGate();
  void OnGateRefused(WireletHelper::ErrorCode_Connect code, const WireletHelper::HandShakeRespMeta& meta,
                     const std::string& desc);
  void OnHarbourLost(const std::string& reason);
  void OnBerth(const WireletHelper::Message& reply);
  void OnResourcesUpdated(const Tessaroc::AppUpdaterLib::Runtime::AppUpdateCompleteInfo& info);
  void OnResourcesFailed(Tessaroc::AppUpdaterLib::Runtime::AppUpdaterErrorType code, const std::string& desc);
  void OnBundlesReady();
  void OnBundlesFailed(Tessaroc::AssetBundleManager::Runtime::ResourceLoadInitError error);
  void OnTides(const Host::Ref<Host::Asset>& asset);

  std::shared_ptr<Leg> m_leg;
  bool m_sailing = false;
  bool m_signingIn = false;
  std::string m_captain;
  std::string m_greeting;
  std::string m_tides;
  WireletHelper::WireletClient m_harbour;
};

}  // namespace Game
