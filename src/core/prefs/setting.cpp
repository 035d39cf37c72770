#include "core/prefs/setting.h"

#include <nlohmann/json.hpp>

#include "core/prefs/stored_text.h"

namespace Framework::Utils {
namespace {

using Json = nlohmann::ordered_json;

/// An empty object in place of a member that is missing or null.
Json ObjectIn(const Json& parent, const char* name) {
  if (!parent.is_object()) throw Tessaroc::FormatError("the settings document is damaged");
  const Json member = parent.value(name, Json());
  if (!member.is_null() && !member.is_object()) throw Tessaroc::FormatError("the settings document is damaged");
  return member.is_null() ? Json::object() : member;
}

/// A number or a boolean in place of a text reads as its text; a null as the empty text.
std::string AsText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return Tessaroc::ToText(value.get<bool>());
  if (value.is_number_float()) return Prefs::GeneralText(value.get<double>());
  if (value.is_null()) return "";
  return value.dump();
}

Tessaroc::TextMap ReadTexts(const Json& object) {
  Tessaroc::TextMap texts;
  for (const auto& [key, value] : object.items()) {
    if (value.is_structured()) throw Tessaroc::FormatError("a setting is no text");
    texts.Set(key, AsText(value));
  }
  return texts;
}

Json WriteTexts(const Tessaroc::TextMap& texts) {
  Json object = Json::object();
  for (const auto& [key, value] : texts) object[key] = value;
  return object;
}

}  // namespace

Setting Setting::FromJson(std::string_view text) {
  const Json root = Json::parse(text, nullptr, false);
  Setting setting{.publicData = ReadTexts(ObjectIn(root, "publicData"))};
  const Json players = ObjectIn(root, "playerData");
  for (const auto& [name, player] : players.items()) {
    setting.playerData.Set(name, {ReadTexts(ObjectIn(player, "settingDic"))});
  }
  return setting;
}

std::string Setting::ToJson() const {
  Json root = {{"publicData", WriteTexts(publicData)}, {"playerData", Json::object()}};
  for (const auto& [name, player] : playerData) root["playerData"][name]["settingDic"] = WriteTexts(player.settingDic);
  return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> Setting::GetPlayerSettingValue(const std::string& username, const std::string& key) const {
  const std::string* value = playerData.At(username).settingDic.Find(key);
  return value ? std::optional(*value) : std::nullopt;
}

void Setting::SetPlayerSettingValue(const std::string& username, const std::string& key, std::string value) {
  GetPlayerSetting(username).Set(key, std::move(value));
}

}  // namespace Framework::Utils
