#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/ordered_map.h"

namespace Framework::Utils {

struct PlayerSetting {
  Tessaroc::TextMap settingDic;
};

/// The settings document. Asking for a user who has no entry throws KeyNotFoundError.
struct Setting {
  /// Members that the text lacks stay empty. Throws FormatError, without quoting the text.
  static Setting FromJson(std::string_view text);
  std::string ToJson() const;

  bool IsHavePlayerSetting(const std::string& username) const { return playerData.Contains(username); }
  /// Replaces an existing entry.
  void CreateNewPlayer(const std::string& username) { playerData.Set(username, {}); }
  Tessaroc::TextMap& GetPlayerSetting(const std::string& username) { return playerData.At(username).settingDic; }
  std::optional<std::string> GetPlayerSettingValue(const std::string& username, const std::string& key) const;
  void SetPlayerSettingValue(const std::string& username, const std::string& key, std::string value);

  Tessaroc::TextMap publicData;
  Tessaroc::OrderedMap<std::string, PlayerSetting> playerData;
};

}  // namespace Framework::Utils
