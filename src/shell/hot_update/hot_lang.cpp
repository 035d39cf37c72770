#include "shell/hot_update/hot_lang.h"

#include "base/format.h"
#include "core/locale/localization_manager.h"
#include "core/prefs/setting_manager.h"
#include "host/scene/fields.h"

namespace Framework::Resource::HotUpdate {

using Tessaroc::Format;

void HotLang::HotData::Describe(Host::Fields& fields) { fields("_local", _local)("_text", _text)("_key", _key); }
void HotLang::Describe(Host::Fields& fields) { fields("_hotLang", _hotLang); }

void HotLang::Init() {
  for (const HotData& row : _hotLang) {
    if (!m_textByKeyAndLocale.emplace(std::pair(row._key, row._local), row._text).second) {
      throw Tessaroc::ArgumentError(Format("{0} has the text {1} twice in {2}", Name(), row._key, row._local));
    }
  }
}

const std::string& HotLang::GetText(int key) {
  if (m_textByKeyAndLocale.empty()) Init();
  const std::string preferred = Utils::SettingManager::GetString("locale", true);
  for (const char* locale : {preferred.c_str(), Locale::LocalizationManager::DEFAULT_LOCALE}) {
    const auto found = m_textByKeyAndLocale.find({key, locale});
    if (found != m_textByKeyAndLocale.end()) return found->second;
  }
  throw Tessaroc::KeyNotFoundError(Format("{0} has no text {1}", Name(), key));
}

}  // namespace Framework::Resource::HotUpdate
