#pragma once

#include <string>
#include <string_view>

/// Small plain values that outlive the process. A key holds one type; read as another, it gives the fallback.
namespace Host::Preferences {

int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetText(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetText(std::string_view key, std::string_view value);

void Remove(std::string_view key);

/// Writes what changed; a failure is logged. The application also saves when it pauses and ends.
void Save();

}  // namespace Host::Preferences
