#include "sdk/device/sdk_utils_wrapper.h"

#include "host/system/console.h"

namespace Tessaroc::Android {

namespace {

void Dispatch(IUtilDelegate& to, const Message& message) {
  const std::string name = message.Name();
  const auto optional = [&](std::string_view key) { return message.FindText(key).value_or(""); };
  if (name == "OnRequestPermissionResult")
    return to.OnRequestPermissionResult(Message(message.Text("permissions")).Members());
  if (name == "clipPhotoPathSuccess") return to.clipPhotoPathSuccess(message.Text("path"));
  if (name == "clipPhotoPathFailed") return to.clipPhotoPathFailed(ErrorOf(message));
  if (name == "compressedPictureResult") {
    return to.compressedPictureResult(FindErrorOf(message), optional("path"),
                                      message.Has("size") ? message["size"].ToString() : "");
  }
  if (name == "showPictureCallback") return to.showPictureCallback(FindErrorOf(message));
  if (name == "openGalleryCallback") return to.openGalleryCallback(FindErrorOf(message), optional("path"));
  if (name == "OnQueryDeviceLevelSuccess") return to.OnQueryDeviceLevelSuccess(message.Text("query_result"));
  if (name == "OnQueryDeviceLevelFail") return to.OnQueryDeviceLevelFail();
  if (name == "onFetchCountryCodeResult") return to.OnFetchCountryCodeResult(optional("countryCode"));
}

}  // namespace

void QevSdkUtilsAndroid::SetDelegate(const Host::Ref<IUtilDelegate>& callback) {
  Call("setDelegate", ListenerAdapter("QevSdkUtilsAndroid", callback, &Dispatch));
}

void QevSdkUtilsAndroid::ShowWebView(const std::string& webUrl) {
  Host::Console::Log("[qev] android ShowWebView ().");
  Call("ShowWebViewDialog", webUrl);
}

}  // namespace Tessaroc::Android
