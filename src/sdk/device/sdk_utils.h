#pragma once

#include "base/global.h"
#include "sdk/bridge/callback_queue.h"
#include "sdk/bridge/qev_language.h"
#include "sdk/bridge/sdk_log.h"
#include "sdk/device/sdk_utils_wrapper.h"

namespace Tessaroc {

/// The keys of QevSdkUtils::setConfigParams.
namespace QevDataConfigParams {
inline constexpr const char* DISABLE_B2B_AD_UNIT_IDS = "disable_b2b_ad_unit_ids";
inline constexpr const char* PROMOTION_APPLICABLE = "promotion_applicable";
inline constexpr const char* ACCOUNT_DELETION_POLICY = "qev__account_deletion_policy";
inline constexpr const char* AD_MAX_KEYWORDS = "ad_max_keywords";
inline constexpr const char* AD_TOPON_KEYWORDS = "ad_topon_keywords";
inline constexpr const char* placementID = "placementID";
}  // namespace QevDataConfigParams

/// The device, and the services that all modules share.
class QevSdkUtils final : public Android::QevSdkUtilsAndroid {
 public:
  using IUtilDelegate = Tessaroc::IUtilDelegate;

  static QevSdkUtils& Instance() { return Global<QevSdkUtils>(); }

  // Any thread.
  static void MainThreadEnqueue(Action action) { CallbackQueue::Enqueue(std::move(action)); }
  static void Log(QevLogType type, std::string_view tag, std::string_view message) { SdkLog::Log(type, tag, message); }
  static void setDebugEnable(bool debugEnable) { SdkLog::SetDebugEnable(debugEnable); }

  static void ExcuitMainThreadCallback() { CallbackQueue::Drain(); }

  /// "en" for a value that is no language.
  static std::string GetLanguageCode(QevLanguage language);
  /// The stored code, which at first is that of the device's language.
  static std::string GetMorvaLanguage();

  void SetUtilDelegate(const Host::Ref<IUtilDelegate>& utilDelegate) { SetDelegate(utilDelegate); }
  std::optional<std::string> GetHashKey() const { return {}; }

  /// Sends a description of the device along with the game's code.
  void QueryDeviceLevel(const std::string& gameName) override;
  void GotoApplicationStore(const std::string& appid) override;
  void setConfigParams(const std::string& key, const std::string& value) override;
  std::string GetStringResource(const std::string& key) override;
  void FetchCountryCode() override;

  /// Hears, as JSON text, that the SDK got its delegate or a new language.
  Delegate<void(const std::string&)> actions;
};

}  // namespace Tessaroc
