/*
 * Maps languages to locales and back through one table, and holds the current locale in a global
 * that is mirrored in the settings. Init settles the locale from its argument, the stored setting
 * or the device, in that order. Later changes go through the same Store, so the new choice is
 * found at the next start.
 */
#include "core/locale/localization_manager.h"

#include "base/format.h"
#include "base/global.h"
#include "base/text.h"
#include "core/prefs/setting_manager.h"
#include "host/system/console.h"
#include "host/system/platform.h"

namespace Framework::Locale {
namespace {

using Host::Console::Log;
using Tessaroc::Format;
using enum CustomSystemLanguage;

struct Row {
  CustomSystemLanguage language;
  std::string_view locale;
};

// Where two languages share a locale, the earlier one is that locale's language.
constexpr Row kLocales[] = {
    {Chinese, "zh_cn"},
    {English, "en_us"},
    {Korean, "ko_kr"},
    {Japanese, "ja_jp"},
    {Portuguese, "pt_pt"},
    {French, "fr_fr"},
    {Spanish, "es_es"},
    {German, "de_de"},
    {Russian, "ru_ru"},
    {Italian, "it_it"},
    {Turkish, "tr_tr"},
    {Polish, "pl_pl"},
    {Thai, "th_th"},
    {ChineseTraditional, "zh_tw"},
    {Vietnamese, "vi_vn"},
    {Indonesian, "id_id"},
    {Arabic, "ar_ae"},
    {Romanian, "ro_ro"},
    {Malaysian, "ms_my"},
    {PortugueseBrazil, "pt_br"},
    {SimplifiedChinese, "zh_cn"},
    {Unknown, "en_us"},
};

struct Current {
  std::string locale;
};

// `member` is a pointer to the Row field to compare, so one search serves both directions. Returns
// null when no row matches.
const Row* FindRow(const auto& value, auto member) {
  const Row* row = std::ranges::find(kLocales, value, member);
  return row == std::end(kLocales) ? nullptr : row;
}

// Updates the value in memory and the setting together, so that CurrentLocale and the next Init
// agree.
void Store(const std::string& locale) {
  Tessaroc::Global<Current>().locale = locale;
  Utils::SettingManager::SetString("locale", locale, true);
}

// The whole name must match apart from case: "PT-BR" equals "pt-br", but a bare "pt" does not.
bool CultureIs(std::string_view name) { return Tessaroc::EqualsIgnoringCase(Host::Platform::Culture(), name); }

}  // namespace

void LocalizationManager::Init(const std::string& locale) {
  // A given locale wins over the stored one and replaces it.
  if (!locale.empty()) return Store(locale);

  const std::string stored = Utils::SettingManager::GetString("locale", true);
  Log("[localize] get local from setting " + stored);
  if (!stored.empty()) {
    // Taken as it is, without a look at the table, and not written back because it came from
    // there.
    Tessaroc::Global<Current>().locale = stored;
    return;
  }

  const CustomSystemLanguage language = GetSystemLanguage();
  Log(Format("[localize] try init use system language: {0}", language));
  const Row* row = FindRow(language, &Row::language);
  if (!row) Log(Format("[localize] not found locale for system language:{0}", language));
  // The device may report a number that has no row. The default then applies, and is stored like a
  // found locale, so later starts no longer ask the device.
  const std::string chosen(row ? row->locale : DEFAULT_LOCALE);
  Log(Format("[localize] init local use system: {0} {1}", language, chosen));
  Store(chosen);
}

std::string LocalizationManager::CurrentLocale() { return Tessaroc::Global<Current>().locale; }

void LocalizationManager::ChangeLocale(const std::string& locale) {
  Log("font ChangeLocale" + locale);
  Store(locale);
}

std::string LocalizationManager::Language2Locale(CustomSystemLanguage l) {
  // Unknown has a row too, so it yields "en_us" instead of throwing.
  if (const Row* row = FindRow(l, &Row::language)) return std::string(row->locale);
  throw Tessaroc::KeyNotFoundError(Format("the language {0} has no locale", l));
}

CustomSystemLanguage LocalizationManager::GetSystemLanguage() {
  // The culture name is asked before the platform's number, so "pt-br" gives PortugueseBrazil
  // whatever the number says.
  if (IsMalaysianLanguage()) return Malaysian;
  if (IsPortugueseBrazil()) return PortugueseBrazil;
  if (IsPortuguesePortugal()) return Portuguese;
  return static_cast<CustomSystemLanguage>(Host::Platform::LanguageNumber());
}

CustomSystemLanguage LocalizationManager::GetSystemLanguageByLocale(const std::string& locale) {
  Log("font GetSystemLanguageByLocale = " + locale);
  // The first match counts: "zh_cn" gives Chinese, not SimplifiedChinese, and "en_us" gives
  // English, not Unknown. Converting a language to its locale and back may therefore change it.
  const Row* row = FindRow(std::string_view(locale), &Row::locale);
  return row ? row->language : GetSystemLanguage();
}

bool LocalizationManager::IsMalaysianLanguage() { return CultureIs("ms"); }
bool LocalizationManager::IsPortugueseBrazil() { return CultureIs("pt-br"); }
bool LocalizationManager::IsPortuguesePortugal() { return CultureIs("pt-pt"); }

}  // namespace Framework::Locale
