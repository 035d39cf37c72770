#pragma once

#include "sdk/bridge/java_module.h"
#include "sdk/device/picture_beans.h"

namespace Tessaroc {

enum class QevNetworkType {
  QevNetworkTypeNone,
  QevNetworkTypeWifi,
  QevNetworkTypeWWAN2G,
  QevNetworkTypeWWAN3G,
  QevNetworkTypeWWAN4G,
  QevNetworkTypeWWAN5G,
  QevNetworkTypeUnknown = 99,
};

BOOST_DEFINE_ENUM_CLASS(QevIDFAAuthorizationStatus, Unkown, NotDetermined, SystemLoweriOS14, Denied, Authorized)

/// Hears the results of the device operations. Only iOS reaches the first.
class IUtilDelegate {
 public:
  virtual ~IUtilDelegate() = default;

  virtual void OnRequestIDFATrackingAuthorization(QevIDFAAuthorizationStatus status) = 0;
  virtual void OnRequestPermissionResult(const ValueMap& result) = 0;
  virtual void clipPhotoPathSuccess(const std::string& path) = 0;
  virtual void clipPhotoPathFailed(const QevFailure& error) = 0;
  virtual void compressedPictureResult(const QevFailure& error, const std::string& path, const std::string& size) = 0;
  virtual void showPictureCallback(const QevFailure& error) = 0;
  virtual void openGalleryCallback(const QevFailure& error, const std::string& path) = 0;
  virtual void OnQueryDeviceLevelSuccess(const std::string& message) = 0;
  virtual void OnQueryDeviceLevelFail() = 0;
  virtual void OnFetchCountryCodeResult(const std::string& countryCode) = 0;
};

/// What a platform tells about the device, and does on it. Units and formats are the platform's.
class BaseSdkUtilsWrapper {
 public:
  virtual ~BaseSdkUtilsWrapper() = default;

  virtual void SetDelegate(const Host::Ref<IUtilDelegate>& callback) = 0;
  virtual std::string GetTotalMemory() = 0;
  virtual std::string GetAvailableMemory() = 0;
  virtual std::string GetDeviceName() = 0;
  virtual std::string GetOsName() = 0;
  virtual std::string GetOsVersion() = 0;
  virtual std::string GetLanguage() = 0;
  virtual std::string GetCountry() = 0;
  virtual std::string GetDeviceType() = 0;
  virtual std::string GetScreenSize() = 0;
  virtual std::string GetScreenOrientation() = 0;
  virtual std::string GetScreenDensity() = 0;
  virtual std::string GetDisplayWidth() = 0;
  virtual std::string GetDisplayHeight() = 0;
  virtual std::string GetAcc() = 0;
  virtual std::optional<std::string> GetIDFA() = 0;
  virtual std::optional<std::string> GetIDFV() = 0;
  virtual std::string GetGAID() = 0;
  virtual std::string GetAndroidID() = 0;
  virtual std::string GetSeID() = 0;
  virtual double GetBrightness() = 0;
  virtual void SetBrightness(double brightness) = 0;
  virtual double GetBatteryLevel() = 0;
  virtual bool GetBatteryStateCharging() = 0;
  virtual QevNetworkType GetNetworkType() = 0;
  virtual int GetPLayAudioType() = 0;
  virtual bool HasIDFA() = 0;
  virtual QevIDFAAuthorizationStatus GetIDFATrackingAuthorization() = 0;
  virtual void RequestIDFATrackingAuthorization() = 0;
  virtual bool CheckSelfPermission(const std::string& permission) = 0;
  virtual void RequestPermissions(const std::string& permission) = 0;
  virtual bool ShouldShowRequestPermissionRationale(const std::string& permission) = 0;
  virtual bool IsAppInstalled(const std::string& schemaOrPkgName) = 0;
  virtual uint64_t GetFreeDiskSpaceBytes(bool inside) = 0;
  virtual void OpenSystemSettingsHome() = 0;
  virtual void OpenSystemSettingsStorage() = 0;
  virtual void OpenSystemSettingsApp() = 0;
  virtual void hideBottomUIMenu() = 0;
  virtual void ExitGame() = 0;
  virtual std::string getMetaData(const std::string& datakey) = 0;
  virtual void GotoApplicationStore(const std::string& appid) = 0;
  virtual void launchPick() = 0;
  virtual void launchCamera() = 0;
  virtual void setCropParam(int aspectX, int aspectY, int outputX, int outputY) = 0;
  virtual void compressedPicture(const CompressedPictureBean& bean) = 0;
  virtual void showPicture(const ShowPictureBean& bean) = 0;
  virtual void openGallery() = 0;
  virtual void ShowWebView(const std::string& webUrl) = 0;
  virtual void QueryDeviceLevel(const std::string& description) = 0;
  virtual void setConfigParams(const std::string& key, const std::string& value) = 0;
  virtual std::string GetStringResource(const std::string& key) = 0;
  virtual std::string GetSubChannelId() = 0;
  virtual void FetchCountryCode() = 0;
};

namespace Android {

class QevSdkUtilsAndroid : public BaseSdkUtilsWrapper, protected JavaModule {
 public:
  QevSdkUtilsAndroid() : JavaModule("com.tessaroc.sdk.morva3d.QevSdkUtilsWrapper") {}

  void SetDelegate(const Host::Ref<IUtilDelegate>& callback) override;

  std::string GetTotalMemory() override { return Call<std::string>("getTotalMemory"); }
  std::string GetAvailableMemory() override { return Call<std::string>("getAvailableMemory"); }
  std::string GetDeviceName() override { return Call<std::string>("getDeviceName"); }
  std::string GetOsName() override { return Call<std::string>("getOsName"); }
  std::string GetOsVersion() override { return Call<std::string>("getOsVersion"); }
  std::string GetLanguage() override { return Call<std::string>("getLanguage"); }
  std::string GetCountry() override { return Call<std::string>("getCountry"); }
  std::string GetDeviceType() override { return Call<std::string>("getDeviceType"); }
  std::string GetScreenSize() override { return Call<std::string>("getScreenSize"); }
  std::string GetScreenOrientation() override { return Call<std::string>("getScreenOrientation"); }
  std::string GetScreenDensity() override { return Call<std::string>("getScreenDensity"); }
  std::string GetDisplayWidth() override { return Call<std::string>("getDisplayWidth"); }
  std::string GetDisplayHeight() override { return Call<std::string>("getDisplayHeight"); }
  double GetBrightness() override { return Call<double>("GetBrightness"); }
  void SetBrightness(double brightness) override { Call("SetBrightness", brightness); }
  double GetBatteryLevel() override { return Call<double>("GetBatteryLevel"); }
  bool GetBatteryStateCharging() override { return Call<bool>("GetBatteryStateCharging"); }
  QevNetworkType GetNetworkType() override { return Call<QevNetworkType>("GetNetworkType"); }
  int GetPLayAudioType() override { return Call<int>("GetPLayAudioType"); }
  uint64_t GetFreeDiskSpaceBytes(bool inside) override { return Call<int64_t>("GetFreeDiskSpaceBytes", inside); }
  void QueryDeviceLevel(const std::string& description) override { Call("quaryDeviceLevel", description); }
  void FetchCountryCode() override { Call("fetchCountryCode"); }

  std::string GetAcc() override { return Call<std::string>("getAcc"); }
  std::string GetGAID() override { return Call<std::string>("getGAID"); }
  std::string GetAndroidID() override { return Call<std::string>("getAndroidID"); }
  std::string GetSeID() override { return Call<std::string>("getQevSeid"); }
  std::optional<std::string> GetIDFA() override { return {}; }
  std::optional<std::string> GetIDFV() override { return {}; }
  bool HasIDFA() override { return false; }
  QevIDFAAuthorizationStatus GetIDFATrackingAuthorization() override { return {}; }
  void RequestIDFATrackingAuthorization() override {}

  bool CheckSelfPermission(const std::string& permission) override {
    return Call<bool>("checkSelfPermission", permission);
  }
  void RequestPermissions(const std::string& permission) override { Call("requestPermissions", permission); }
  bool ShouldShowRequestPermissionRationale(const std::string& permission) override {
    return Call<bool>("shouldShowRequestPermissionRationale", permission);
  }

  bool IsAppInstalled(const std::string& schemaOrPkgName) override {
    return Call<bool>("isAppInstalled", schemaOrPkgName);
  }
  void OpenSystemSettingsHome() override { Call("OpenSystemSettingsHome"); }
  void OpenSystemSettingsStorage() override { Call("OpenSystemSettingsStorage"); }
  void OpenSystemSettingsApp() override { Call("OpenSystemSettingsApp"); }
  void GotoApplicationStore(const std::string& appid) override { Call("gotoGooglePlayStore", appid); }
  void ShowWebView(const std::string& webUrl) override;
  void hideBottomUIMenu() override { Call("hideBottomUIMenu"); }
  void ExitGame() override { Call("exitGame"); }

  void launchPick() override { Call("launchPick"); }
  void launchCamera() override { Call("launchCamera"); }
  void openGallery() override { Call("openGallery"); }
  void setCropParam(int aspectX, int aspectY, int outputX, int outputY) override {
    Call("setCropParam", aspectX, aspectY, outputX, outputY);
  }
  void compressedPicture(const CompressedPictureBean& bean) override { Call("compressedPicture", bean.ToJsonString()); }
  void showPicture(const ShowPictureBean& bean) override { Call("showPicture", bean.ToJsonString()); }

  std::string getMetaData(const std::string& datakey) override { return Call<std::string>("getMetaData", datakey); }
  void setConfigParams(const std::string& key, const std::string& value) override {
    Call("setConfigParams", key, value);
  }
  std::string GetStringResource(const std::string& key) override { return Call<std::string>("getStringResource", key); }
  std::string GetSubChannelId() override { return Call<std::string>("getSubChannelId"); }
};

}  // namespace Android

}  // namespace Tessaroc
