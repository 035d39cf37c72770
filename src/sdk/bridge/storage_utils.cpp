/*
 * Keeps single values in the host's player preferences under the SDK's keys.
 */
#include "sdk/bridge/storage_utils.h"

#include "host/system/preferences.h"

namespace Tessaroc::Internal::QevStorageUtils {

namespace Preferences = Host::Preferences;

void Save(std::string_view key, const Value& value) {
  // Get() in the last branch throws for other types, so neither the write nor the final
  // Preferences::Save() happens then.
  if (const int* whole = value.TryGet<int>()) {
    Preferences::SetInt(key, *whole);
  } else if (const float* real = value.TryGet<float>()) {
    Preferences::SetFloat(key, *real);
  } else {
    Preferences::SetText(key, value.Get<std::string>());
  }
  Preferences::Save();
}

std::string GetString(std::string_view key) { return Preferences::GetText(key); }
int GetInt(std::string_view key) { return Preferences::GetInt(key); }
float GetFloat(std::string_view key) { return Preferences::GetFloat(key); }

void Clear(std::string_view key) { Preferences::Remove(key); }

// Removes just these four keys; others, such as kLanguage and kSeid, stay.
void ClearQevidSomething() {
  for (const std::string_view key : {kQevidInfo, kQevidGameInfo, kQevidNextIconChange, kQevidSendEmail}) Clear(key);
}

}  // namespace Tessaroc::Internal::QevStorageUtils
