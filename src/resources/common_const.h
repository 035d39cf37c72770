#pragma once

#include <string_view>

namespace Tessaroc::AppUpdaterLib::Runtime::CommonConst {

inline constexpr std::string_view APP_LANGUAGE_KEY = "APP_LANGUAGE_KEY";
/// In the unit of the game's IStorageInfoProvider.
inline constexpr int MIN_DISK_AVAILABLE_SPACE = 10;
/// How an address spells "#".
inline constexpr std::string_view WellNumUtf8 = "%23";
inline constexpr std::string_view EXT_JSON = "json";

}  // namespace Tessaroc::AppUpdaterLib::Runtime::CommonConst
