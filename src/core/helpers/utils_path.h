#pragma once

#include <string>
#include <string_view>

/// The program's folders. Any thread.
namespace Framework::Utils::UtilsPath {

std::string GetCacheDirectory();
std::string GetPersistentDirectory();
/// The built-in files.
std::string GetStreamingAssetsDirectory();
std::string GetCurrentDirectory();

/// Replaces "{CurrentDir}", "{PersistentDir}" and "{StreamingAssetsDir}", and leaves other placeholders.
std::string TranslatePath(std::string path);

/// Without trailing slashes and backslashes.
std::string TrimEndingSeparator(std::string_view url);

}  // namespace Framework::Utils::UtilsPath
