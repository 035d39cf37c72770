#pragma once

#include <boost/describe/enum.hpp>
#include <string>

namespace Framework::Locale {

enum class CustomSystemLanguage {
  Arabic = 1,
  Chinese = 6,
  English = 10,
  French = 14,
  German = 15,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  Spanish = 34,
  Thai = 36,
  Turkish = 37,
  Vietnamese = 39,
  SimplifiedChinese = 40,
  ChineseTraditional = 41,
  Unknown = 43,
  Malaysian = 44,
  PortugueseBrazil = 45,
};
BOOST_DESCRIBE_ENUM(CustomSystemLanguage, Arabic, Chinese, English, French, German, Indonesian, Italian, Japanese,
                    Korean, Polish, Portuguese, Romanian, Russian, Spanish, Thai, Turkish, Vietnamese,
                    SimplifiedChinese, ChineseTraditional, Unknown, Malaysian, PortugueseBrazil)

/// Chooses the locale, such as "en_us", and remembers it in the public setting "locale". Loading texts for it is up to
/// its users. Needs an open SettingManager. Main thread only.
class LocalizationManager {
 public:
  using CustomSystemLanguage = Locale::CustomSystemLanguage;

  static constexpr const char* DEFAULT_LOCALE = "en_us";
  static constexpr const char* ZH_LOCALE = "zh_cn";

  /// Without a locale it takes the stored one, and at the first start the device's.
  static void Init(const std::string& locale = {});

  /// Empty before Init.
  static std::string CurrentLocale();
  /// Accepts any text.
  static void ChangeLocale(const std::string& locale);

  /// Throws KeyNotFoundError for a language that the game does not support.
  static std::string Language2Locale(CustomSystemLanguage l);

  /// The device's language, which may be a number without a name.
  static CustomSystemLanguage GetSystemLanguage();
  /// The device's language for an unknown locale.
  static CustomSystemLanguage GetSystemLanguageByLocale(const std::string& locale);
  static CustomSystemLanguage CurrSystemLanguage() { return GetSystemLanguageByLocale(CurrentLocale()); }

  static bool IsMalaysianLanguage();
  static bool IsPortugueseBrazil();
  static bool IsPortuguesePortugal();
};

}  // namespace Framework::Locale
