#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/ordered_map.h"

namespace Framework::Prefs {

/// Texts by key. Numbers are stored as their text, without a culture; a text that is no such number makes its getter
/// throw FormatError. Main thread only.
class IPreferences {
 public:
  virtual ~IPreferences() = default;

  virtual void SetString(const std::string& key, std::string value) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetLong(const std::string& key, int64_t value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;

  virtual std::string GetString(const std::string& key, std::string defaultValue = {}) const = 0;
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual int64_t GetLong(const std::string& key, int64_t defaultValue = 0) const = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0) const = 0;

  /// Also removes the file, at once.
  virtual void DeleteAll() = 0;
  virtual void DeleteKey(const std::string& key) = 0;

  /// Nothing else writes. A failure throws and leaves the old file.
  virtual void Save() = 0;
};

/// Preferences in one file, encrypted with the key and IV of the package's settings.
class BinaryFilePreferences final : public IPreferences {
 public:
  /// "prefs.dat" in the persistent folder.
  static std::string DEFAULT_FILE();

  /// Reads the file, if there is one. A damaged one is reported, and the pairs before the damage are kept.
  explicit BinaryFilePreferences(std::string file = DEFAULT_FILE());

  void SetString(const std::string& key, std::string value) override;
  void SetInt(const std::string& key, int value) override;
  void SetLong(const std::string& key, int64_t value) override;
  void SetFloat(const std::string& key, float value) override;

  std::string GetString(const std::string& key, std::string defaultValue = {}) const override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  int64_t GetLong(const std::string& key, int64_t defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0) const override;

  void DeleteAll() override;
  void DeleteKey(const std::string& key) override;
  void Save() override;

 private:
  /// 16 characters each, from the package's settings: the ones with which the files to be read were written.
  static std::string_view DEFAULT_KEY();
  static std::string_view DEFAULT_IV();

  void Load();

  std::string m_file;
  Tessaroc::TextMap m_entries;
};

}  // namespace Framework::Prefs
