#pragma once

#include <string>

#include "host/scene/asset.h"

namespace Tessaroc::Internal {

/// The deployment's values, from the built-in resource "QevSettings"; placeholders without one. `password`, `gameKey`
/// and `gitlabPodToken` are secrets: never log them. Main thread only.
class QevSettings final : public Host::DataAsset {
 public:
  static QevSettings& Instance();

  static const std::string& QevGameId() { return Instance().gameId; }
  static const std::string& QevGameKey() { return Instance().gameKey; }
  static bool FirebaseEnabled() { return Instance().firebaseEnabled; }
  static bool ChinaEnable() { return Instance().chinaEnable; }
  static const std::string& BuglyID() { return Instance().buglyID; }
  /// Without blanks.
  static std::string BuildPath();

  /// While it is false, the SDK's log lines are written. Reading is safe on any thread.
  static bool Environment();
  static void SetEnvironment(bool value);

  void Describe(Host::Fields& fields) override;

  std::string gameId = "your-game-id";
  std::string gameKey = "your-game-key";
  std::string domain;                        ///< Part of every signed request.
  std::string trackingAuthorizedEventToken;  ///< The attribution event for an allowed tracking.
  bool firebaseEnabled = false;
  bool chinaEnable = false;
  std::string buglyID;

  // Only the tools that package the application read these.
  std::string userName = "your-user-name";
  std::string password;
  std::string androidLauncherActivity;
  bool accountEnabled = false;
  std::string disable_b2b_ad_unit_ids;
  int kesh_sdk_helpshift_screen_orientation = -1;
  bool androidSplashIsShowEnabled = false;
  bool lottieSplashIsShowEnabled = false;
  std::string iosAppController;
  std::string swiftVersion;
  std::string idfaDesc;
  std::string iosLocationDesc;
  bool iosCertificateEnabled = false;
  std::string iosProvision;
  std::string iosNotificationServiceProvision;
  std::string iosProvisionUUID;
  std::string iosTeamID;
  std::string universalLink;
  std::string buildPath;
  std::string adjustUniversalLink;
  std::string gitlabPodToken;

 private:
  struct Loaded;
  bool m_environment = false;
};

}  // namespace Tessaroc::Internal
