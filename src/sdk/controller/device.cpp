/*
 * Answers questions about the device by asking the platform SDK, the host or a value that an
 * earlier callback stored. GetCountry is the one path with state: OnFetchCountryCodeResult stores
 * a code, and later calls prefer it to the fallbacks. The remaining callbacks just log.
 */
#include "sdk/controller/sdk_controller.h"

#include "base/text.h"
#include "host/gfx/device_caps.h"
#include "host/system/platform.h"
#include "sdk/controller/reporting.h"

namespace SDK {

namespace Platform = Host::Platform;

namespace {

std::string RegionOfCulture() {
  const std::string culture = Platform::Culture();
  const size_t dash = culture.rfind('-');
  // Takes a suffix of exactly two characters after the last dash: "zh-Hans-CN" is 10 long with the
  // dash at 7, and 10 - 7 = 3 gives "CN". "zh-Hans" leaves 5 and "en" has no dash, so both give
  // "US".
  return dash != culture.npos && culture.size() - dash == 3 ? Tessaroc::ToUpper(culture.substr(dash + 1)) : "US";
}

}  // namespace

void SDKController::QueryDeviceLevel(const std::string& gameName) {
  Guarded("[qz] QueryDeviceLevel Failed", [&] { Device().QueryDeviceLevel(gameName); });
}

std::string SDKController::GetCountry() {
  if (!_countryCodeByIp.empty()) return _countryCodeByIp;
  const std::string ofDevice = Device().GetCountry();
  Host::Console::Warning("GetCountry _countryCodeByIp is null and use defaultCountry " + ofDevice);
  if (!ofDevice.empty()) return ofDevice;
  const std::string ofCulture = RegionOfCulture();
  Host::Console::Warning("GetCountry _countryCodeByIp is null and use defaultCountry2 " + ofCulture);
  return ofCulture;
}

std::string SDKController::GetInternetReachability() {
  constexpr const char* kWords[] = {"No internet connection", "WIFI", "2G", "3G", "4G", "5G"};
  // The order of the words must match the values of QevNetworkType. The unsigned cast turns a
  // negative value into a huge one, so the bound check sends that to "Unknown" too.
  const auto type = static_cast<size_t>(GetNetworkType());
  return type < std::size(kWords) ? kWords[type] : "Unknown";
}

int SDKController::GetRAMTotalMemory() { return Platform::MemoryMegabytes(); }

std::string SDKController::GetCPUName() {
  Log("{0}", Platform::ProcessorCount());
  Log("{0}", Platform::ProcessorMegahertz());
  Log("{0}", Platform::ProcessorType());
  Log("{0}", Host::Graphics::Caps().name);
  return Tessaroc::ToText(Platform::ProcessorCount());
}

void SDKController::OnFetchCountryCodeResult(const std::string& countryCode) {
  Log("[qz] SDK OnFetchCountryCodeResult, countryCode: {0}.", countryCode);
  // An empty code is stored as well, and puts GetCountry back on its fallbacks.
  _countryCodeByIp = countryCode;
}

void SDKController::OnQueryDeviceLevelFail() { Log("[qz] SDK OnQueryDeviceLevelFail"); }
void SDKController::clipPhotoPathSuccess(const std::string& path) {
  Log("[qz] SDK clipPhotoPathSuccess path = {0}.", path);
}

void SDKController::clipPhotoPathFailed(const QevFailure& error) {
  Log("[qz] SDK clipPhotoPathFailed error: {0}.", Code(error));
}

}  // namespace SDK
