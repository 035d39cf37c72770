#include "core/prefs/setting_manager.h"

#include "base/global.h"
#include "core/prefs/preferences.h"
#include "core/prefs/setting.h"
#include "core/prefs/stored_text.h"
#include "host/system/credential_store.h"

namespace Framework::Utils {
namespace {

using Prefs::ParseStored;
using Tessaroc::Global;
using Tessaroc::ToText;

constexpr const char* kDocumentKey = "Setting";

struct Store {
  std::unique_ptr<Prefs::IPreferences> prefs;
  Setting setting;
  std::string currentUsername;
};

Store& OpenStore() {
  Store& store = Global<Store>();
  if (!store.prefs) throw Tessaroc::NullReferenceError("SettingManager.Init has not been called");
  return store;
}

Tessaroc::TextMap& Settings(bool isPublic) {
  Store& store = OpenStore();
  return isPublic ? store.setting.publicData : store.setting.GetPlayerSetting(store.currentUsername);
}

std::string PasswordName() { return "password/" + OpenStore().currentUsername; }

}  // namespace

void SettingManager::Init(const std::string& path) {
  Store& store = Global<Store>();
  store.prefs = std::make_unique<Prefs::BinaryFilePreferences>(path);
  store.setting = {};
  if (const std::string text = store.prefs->GetString(kDocumentKey); !text.empty()) {
    try {
      store.setting = Setting::FromJson(text);
      return;
    } catch (const Tessaroc::FormatError& error) {
      Prefs::ReportDamage(error);
    }
  }
  Save();
}

void SettingManager::Init() { Init(Prefs::BinaryFilePreferences::DEFAULT_FILE()); }

void SettingManager::Save() {
  Store& store = OpenStore();
  store.prefs->SetString(kDocumentKey, store.setting.ToJson());
  store.prefs->Save();
}

void SettingManager::SetUsername(const std::string& username) {
  Store& store = OpenStore();
  store.currentUsername = username;
  if (!store.setting.IsHavePlayerSetting(username)) store.setting.CreateNewPlayer(username);
}

std::string SettingManager::GetUsername() { return Global<Store>().currentUsername; }

void SettingManager::SetPassword(const std::string& password) {
  Tessaroc::TextMap& settings = Settings(false);
  Host::CredentialStore::Current().Write(PasswordName(), password);
  if (settings.Remove(PASSWORD_KEY)) Save();
}

std::string SettingManager::GetPassword() {
  const std::optional<std::string> stored = Host::CredentialStore::Current().Read(PasswordName());
  return stored ? *stored : GetString(PASSWORD_KEY, false);
}

void SettingManager::SetString(const std::string& key, std::string value, bool isPublic) {
  Settings(isPublic).Set(key, std::move(value));
  Save();
}

void SettingManager::SetInt(const std::string& key, int value, bool isPublic) {
  SetString(key, ToText(value), isPublic);
}
void SettingManager::SetLong(const std::string& key, int64_t value, bool isPublic) {
  SetString(key, ToText(value), isPublic);
}
void SettingManager::SetFloat(const std::string& key, float value, bool isPublic) {
  SetString(key, Prefs::GeneralText(value), isPublic);
}
void SettingManager::SetBool(const std::string& key, bool value, bool isPublic) {
  SetString(key, ToText(value), isPublic);
}

std::string SettingManager::GetString(const std::string& key, bool isPublic) {
  const std::string* value = Settings(isPublic).Find(key);
  return value ? *value : "";
}

int SettingManager::GetInt(const std::string& key, bool isPublic, int value) {
  return ParseStored(Settings(isPublic).Find(key), value);
}

int64_t SettingManager::GetLong(const std::string& key, bool isPublic) {
  return ParseStored<int64_t>(Settings(isPublic).Find(key), 0);
}

float SettingManager::GetFloat(const std::string& key, bool isPublic, float value) {
  return ParseStored(Settings(isPublic).Find(key), value);
}

bool SettingManager::GetBool(const std::string& key, bool isPublic) { return GetBoolOrDefault(key, false, isPublic); }

int SettingManager::GetIntOrDefault(const std::string& key, int defaultValue, bool isPublic) {
  return GetInt(key, isPublic, defaultValue);
}

bool SettingManager::GetBoolOrDefault(const std::string& key, bool defaultValue, bool isPublic) {
  return ParseStored(Settings(isPublic).Find(key), defaultValue);
}

}  // namespace Framework::Utils
