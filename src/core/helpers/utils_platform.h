#pragma once

#include <string>
#include <string_view>

/// The values of the Android build, on every machine.
namespace Framework::Utils::UtilsPlatform {

inline constexpr bool IsAndroid = true;
inline constexpr bool IsAndroidModel = true;
inline constexpr bool IsEditorAndroid = false;
inline constexpr bool IsIOS = false;
inline constexpr bool IsEditorIOS = false;
inline constexpr bool IsIOSModel = false;
inline constexpr bool IsEditor = false;
inline constexpr bool IsStandalone = false;

/// What makes a local path an address.
inline constexpr std::string_view WWWProtoHead = "";

bool IsDevelopment();
std::string GetBuildTargetName();
std::string GetCurrentDirectory();

/// Launches the application anew and kills this process, through the Java bridge. A failed call throws.
void RestartAndroid();

}  // namespace Framework::Utils::UtilsPlatform
