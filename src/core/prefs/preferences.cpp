#include "core/prefs/preferences.h"

#include "base/crypto.h"
#include "base/file.h"
#include "base/utf8.h"
#include "core/prefs/stored_text.h"
#include "host/system/package.h"

namespace Framework::Prefs {

using namespace Tessaroc;

namespace {

void AppendString(Bytes& to, std::string_view text) {
  size_t length = text.size();
  for (; length >= 0x80; length >>= 7) to.push_back(length | 0x80);
  to.push_back(length);
  Append(to, AsBytes(text));
}

ByteView Take(ByteView& rest, uint64_t count) {
  if (count > rest.size()) throw EndOfStreamError("the preferences end early");
  return std::exchange(rest, rest.subspan(count)).first(count);
}

std::string TakeString(ByteView& rest) {
  uint64_t length = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    const uint64_t group = Take(rest, 1)[0];
    length |= (group & 0x7F) << shift;
    if (group < 0x80) return Utf8::Repair(AsText(Take(rest, length)));
  }
  throw FormatError("the preferences hold a bad length");
}

}  // namespace

std::string BinaryFilePreferences::DEFAULT_FILE() { return Host::Package::PersistentFolder() + "/prefs.dat"; }
std::string_view BinaryFilePreferences::DEFAULT_KEY() { return Host::Package::Settings().preferencesKey; }
std::string_view BinaryFilePreferences::DEFAULT_IV() { return Host::Package::Settings().preferencesIv; }

BinaryFilePreferences::BinaryFilePreferences(std::string file) : m_file(std::move(file)) {
  try {
    if (FileExists(m_file)) Load();
  } catch (const Error& error) {
    ReportDamage(error);
  }
}

void BinaryFilePreferences::Load() {
  Bytes plain;
  Crypto::AesCbcDecrypt(AsBytes(DEFAULT_KEY()), AsBytes(DEFAULT_IV()), ReadFile(m_file), plain);
  ByteView rest = plain;
  for (auto count = ReadLittleEndian<int32_t>(Take(rest, 4)); count > 0; --count) {
    const std::string key = TakeString(rest);
    m_entries.Set(key, TakeString(rest));
  }
}

void BinaryFilePreferences::Save() {
  MakeFolders(FolderOf(m_file));
  Bytes plain;
  AppendLittleEndian(plain, static_cast<int32_t>(m_entries.size()));
  for (const auto& [key, value] : m_entries) {
    AppendString(plain, key);
    AppendString(plain, value);
  }
  Bytes cipher;
  Crypto::AesCbcEncrypt(AsBytes(DEFAULT_KEY()), AsBytes(DEFAULT_IV()), plain, cipher);
  ReplaceFile(m_file, cipher);
}

void BinaryFilePreferences::SetString(const std::string& key, std::string value) {
  m_entries.Set(key, std::move(value));
}
void BinaryFilePreferences::SetInt(const std::string& key, int value) { SetString(key, ToText(value)); }
void BinaryFilePreferences::SetLong(const std::string& key, int64_t value) { SetString(key, ToText(value)); }
void BinaryFilePreferences::SetFloat(const std::string& key, float value) { SetString(key, GeneralText(value)); }

std::string BinaryFilePreferences::GetString(const std::string& key, std::string defaultValue) const {
  const std::string* value = m_entries.Find(key);
  return value ? *value : defaultValue;
}

int BinaryFilePreferences::GetInt(const std::string& key, int defaultValue) const {
  return ParseStored(m_entries.Find(key), defaultValue);
}

int64_t BinaryFilePreferences::GetLong(const std::string& key, int64_t defaultValue) const {
  return ParseStored(m_entries.Find(key), defaultValue);
}

float BinaryFilePreferences::GetFloat(const std::string& key, float defaultValue) const {
  return ParseStored(m_entries.Find(key), defaultValue);
}

void BinaryFilePreferences::DeleteKey(const std::string& key) { m_entries.Remove(key); }

void BinaryFilePreferences::DeleteAll() {
  m_entries.clear();
  RemoveFile(m_file);
}

}  // namespace Framework::Prefs
