/*
 * Supplies the language code and the device description, and puts logging and checks in front of
 * the Java calls. The language comes from storage; the device's own setting is used once, while
 * nothing is stored, and setGameLanguage overwrites it. The overrides end in a call to the Android
 * base class.
 */
#include "sdk/device/sdk_utils.h"

#include "base/json.h"
#include "base/text.h"
#include "host/gfx/device_caps.h"
#include "host/system/console.h"
#include "host/system/platform.h"
#include "host/system/screen.h"
#include "sdk/bridge/storage_utils.h"

namespace Tessaroc {

namespace Platform = Host::Platform;
namespace Storage = Internal::QevStorageUtils;

namespace {

std::string DeviceLanguageCode() {
  constexpr int kTraditionalChinese = 41;
  const std::string culture = ToLower(Platform::Culture());
  // "pt-BR" becomes "pt-br" and then "pt"; without a hyphen the whole text is kept.
  const std::string code = culture.substr(0, culture.find('-'));
  // The language part alone cannot tell the two Chinese scripts apart, so the platform's language
  // number decides.
  if (code == "zh") return Platform::LanguageNumber() == kTraditionalChinese ? "zh-TW" : "zh-CN";
  if (code == "no" || code == "nb") return "nn";
  // Two-letter codes pass even when GetLanguageCode's table lacks them, as with "fi"; a longer one
  // such as "fil" falls back to "en".
  return code.size() == 2 ? code : "en";
}

}  // namespace

std::string QevSdkUtils::GetLanguageCode(QevLanguage language) {
  // Indexed by the value of QevLanguage, so both have to keep the same order: 0 gives "ar", 13
  // gives "zh-CN" and 18, the last, gives "tr". An insertion on one side alone would shift all
  // later codes.
  constexpr const char* kCodes[] = {"ar", "nl", "en", "fr",    "de", "id", "it", "ja",    "ko", "nn",
                                    "pl", "pt", "ru", "zh-CN", "es", "sv", "th", "zh-TW", "tr"};
  // A negative value turns into a huge index here, so the one comparison below covers both ends of
  // the range.
  const auto index = static_cast<size_t>(language);
  return index < std::size(kCodes) ? kCodes[index] : "en";
}

std::string QevSdkUtils::GetMorvaLanguage() {
  // After the first call the stored code wins, so a later change of the device's language has no
  // effect.
  if (Storage::GetString(Storage::kLanguage).empty()) {
    Storage::Save(Storage::kLanguage, DeviceLanguageCode());
  } else {
    Host::Console::Log("GetLanguage from local");
  }
  return Storage::GetString(Storage::kLanguage);
}

void QevSdkUtils::QueryDeviceLevel(const std::string& gameName) {
  const Host::DeviceCaps& graphics = Host::Graphics::Caps();
  // The numbers are sent as text: a width of 1080 goes out as "1080".
  const std::string description = ToJson(ValueMap{
      {"model", Platform::DeviceModel()},
      {"width", ToText(Host::Screen::Size().x)},
      {"height", ToText(Host::Screen::Size().y)},
      {"sysversion", Platform::OperatingSystem()},
      {"gravendor", graphics.vendor},
      {"graname", graphics.name},
      {"graversion", graphics.apiVersion},
      {"sysmemory", ToText(Platform::MemoryMegabytes())},
      {"gramemory", ToText(graphics.memoryMegabytes)},
      {"mrt", ToText(graphics.maxColorTargets)},
      {"processor", Platform::ProcessorType()},
      {"processorfrequency", ToText(Platform::ProcessorMegahertz())},
      {"processorcount", ToText(Platform::ProcessorCount())},
      {"gameName", gameName},
  });
  SdkLog::Debug("QueryDeviceLevel:{0}", description);
  // The class name is needed: a plain call would find this override again and never end. The same
  // holds for the other forwards below.
  QevSdkUtilsAndroid::QueryDeviceLevel(description);
}

void QevSdkUtils::GotoApplicationStore(const std::string& appid) {
  SdkLog::Debug("GotoApplicationStore: {0}", appid);
  QevSdkUtilsAndroid::GotoApplicationStore(appid);
}

void QevSdkUtils::setConfigParams(const std::string& key, const std::string& value) {
  SdkLog::Debug("setConfigParams: key-{0} value-{1}", key, value);
  QevSdkUtilsAndroid::setConfigParams(key, value);
}

std::string QevSdkUtils::GetStringResource(const std::string& key) {
  // An empty key is answered here and never reaches Java.
  if (!key.empty()) return QevSdkUtilsAndroid::GetStringResource(key);
  SdkLog::Error("GetStringResource key is null");
  return "";
}

void QevSdkUtils::FetchCountryCode() {
  SdkLog::Debug("FetchCountryCode");
  QevSdkUtilsAndroid::FetchCountryCode();
}

}  // namespace Tessaroc
