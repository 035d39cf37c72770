#pragma once

#include <string>
#include <string_view>

#include "base/value.h"

namespace Tessaroc::Internal::QevStorageUtils {

// The SDK's keys among the player preferences. We write only the language.
inline constexpr std::string_view kQevidInfo = "qev_qevid_info";
inline constexpr std::string_view kQevidGameInfo = "qev_qevid_game_info";
inline constexpr std::string_view kLocalConfig = "qev_local_config";
inline constexpr std::string_view kAccConfig = "qev_acc_config";
inline constexpr std::string_view kSeid = "qev-seid";
inline constexpr std::string_view kAccountConfig = "qev-account-config";
inline constexpr std::string_view kCreatedTime = "created_ts";
inline constexpr std::string_view kLanguage = "qev-language";
inline constexpr std::string_view kUserInfoConfig = "qev-userinfo-config";
inline constexpr std::string_view kFirstLaunchTime = "first_launch_ts";
inline constexpr std::string_view kQevidSendEmail = "qev_qevid_enable_send_email_to_user";
inline constexpr std::string_view kQevidNextIconChange = "qev_qevid_icon_modify_next_ts";

/// Stores a 32-bit integer, a float or a text, and saves. Any other value throws InvalidCastError.
void Save(std::string_view key, const Value& value);

std::string GetString(std::string_view key);
int GetInt(std::string_view key);
float GetFloat(std::string_view key);

void Clear(std::string_view key);
/// Forgets what the account-id module keeps about the user.
void ClearQevidSomething();

}  // namespace Tessaroc::Internal::QevStorageUtils
