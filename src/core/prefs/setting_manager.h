#pragma once

#include <cstdint>
#include <string>

namespace Framework::Utils {

/// Public and per-user settings, in one document inside an encrypted preferences file. Every setter saves at once.
///
/// Without `isPublic` a call is about the current user, and throws KeyNotFoundError before SetUsername. A stored text
/// of the wrong type makes its getter throw FormatError. Main thread only.
class SettingManager {
 public:
  static constexpr const char* PASSWORD_KEY = "Password";
  static constexpr const char* USERNAME_KEY = "Username";

  /// Comes before everything but GetUsername. A damaged document is reported and replaced by an empty one.
  static void Init(const std::string& path);
  /// At the preferences' default place.
  static void Init();
  static void Save();

  /// A new user is saved with the next setter.
  static void SetUsername(const std::string& username);
  static std::string GetUsername();

  /// The password lies in the host's credential storage, never in the document.
  static void SetPassword(const std::string& password);
  static std::string GetPassword();

  static void SetString(const std::string& key, std::string value, bool isPublic);
  static void SetInt(const std::string& key, int value, bool isPublic);
  static void SetLong(const std::string& key, int64_t value, bool isPublic);
  static void SetFloat(const std::string& key, float value, bool isPublic);
  static void SetBool(const std::string& key, bool value, bool isPublic);

  static std::string GetString(const std::string& key, bool isPublic);
  static int GetInt(const std::string& key, bool isPublic, int value = 0);
  static int64_t GetLong(const std::string& key, bool isPublic);
  static float GetFloat(const std::string& key, bool isPublic, float value);
  static bool GetBool(const std::string& key, bool isPublic);
  static int GetIntOrDefault(const std::string& key, int defaultValue, bool isPublic);
  static bool GetBoolOrDefault(const std::string& key, bool defaultValue, bool isPublic);
};

}  // namespace Framework::Utils
