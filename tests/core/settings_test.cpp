/*
 * Tests the encrypted preferences file, the settings document stored inside it and the choice of
 * language built on top. The openssl tool serves as an independent reader and writer, so the file
 * format is checked without relying on our own code for both directions. SettingManager keeps its
 * document as a string under the key "Setting", and calling Init again makes it read the file
 * anew, as at a new start.
 */
#include <gmock/gmock.h>

#include "base/file.h"
#include "base/text.h"
#include "core/locale/localization_manager.h"
#include "core/prefs/preferences.h"
#include "core/prefs/setting_manager.h"
#include "host/system/crash_reporter.h"
#include "host/system/package.h"
#include "host/system/platform.h"
#include "support/process.h"
#include "support/test_app.h"

namespace Framework {
namespace {

using namespace Tessaroc;
using namespace std::string_literals;
using Locale::LocalizationManager;
using Prefs::BinaryFilePreferences;
using Utils::SettingManager;

class Settings : public testing::Test {
 protected:
  // Takes "-e" to encrypt or "-d" to decrypt and returns what the tool prints. The key and IV come
  // from the package settings and are passed as hex, the form that -K and -iv expect.
  static std::string Openssl(const std::string& direction, const std::string& input) {
    const Host::Settings& settings = Host::Package::Settings();
    return Testing::RunTool({"openssl", "enc", direction, "-aes-128-cbc", "-K", ToHex(AsBytes(settings.preferencesKey)),
                             "-iv", ToHex(AsBytes(settings.preferencesIv)), "-in", input});
  }

  void WriteWithOpenssl(const std::string& plain) {
    Testing::WriteFile(path, plain);
    // The plain text is read from the same path, which works because the tool has finished before
    // its output is written over it.
    Testing::WriteFile(path, Openssl("-e", path));
  }

  void WriteDocument(const std::string& document) {
    BinaryFilePreferences prefs(path);
    prefs.SetString("Setting", document);
    prefs.Save();
  }

  Testing::TestApp app;
  // Has to be declared after app, whose folder it uses when it is initialised.
  const std::string path = app.PersistentFolder() + "/deep/prefs.dat";
};

TEST_F(Settings, OpensslReadsOurFileAndWeReadIts) {
  BinaryFilePreferences prefs(path);
  prefs.SetFloat("f", 1.5f);
  prefs.SetString("s", std::string(200, 'x'));
  prefs.Save();
  // The layout is a four-byte count, low byte first, then each key and value as text behind its
  // length. Lengths use seven bits per byte with the top bit meaning that more follow: 200 is 72 +
  // 1 × 128, written as C8 01.
  EXPECT_EQ(Openssl("-d", path), "\2\0\0\0\1f\0031.5\1s\xC8\1"s.append(200, 'x'));

  // A decimal comma in an existing file is accepted as well, so "2,5" reads as 2.5.
  WriteWithOpenssl("\2\0\0\0\1f\0032,5\1n\2-7"s);
  const BinaryFilePreferences older(path);
  EXPECT_EQ(older.GetFloat("f"), 2.5f);
  EXPECT_EQ(older.GetLong("n"), -7);
  EXPECT_THROW(older.GetInt("f"), FormatError);
}

TEST_F(Settings, OnlySaveAndDeleteAllTouchTheFile) {
  BinaryFilePreferences prefs(path);
  prefs.Save();
  EXPECT_EQ(Openssl("-d", path), "\0\0\0\0"s);
  // The four bytes of the zero count are padded to one full cipher block of 16.
  EXPECT_EQ(ReadFile(path).size(), 16u);

  prefs.SetInt("n", 5);
  prefs.Save();
  prefs.DeleteKey("n");
  EXPECT_EQ(prefs.GetInt("n"), 0);
  // DeleteKey changed only the copy in memory; a fresh reader still finds the saved value.
  EXPECT_EQ(BinaryFilePreferences(path).GetString("n"), "5");

  prefs.DeleteAll();
  EXPECT_FALSE(FileExists(path));
}

TEST_F(Settings, DamageIsReportedAndThePairsBeforeItAreKept) {
  // After one good pair where two are announced, the tails are: nothing at all, a value length of
  // 127 with no data, a key length of 2147483647, and a length that runs on past five bytes.
  for (const std::string& tail : {""s, "\1k\x7F"s, "\xFF\xFF\xFF\xFF\x07"s, "\x80\x80\x80\x80\x80\1"s}) {
    WriteWithOpenssl("\2\0\0\0\1a\1b"s + tail);
    EXPECT_EQ(BinaryFilePreferences(path).GetString("a"), "b");
  }
  EXPECT_EQ(app.Errors().size(), 4u);
  EXPECT_EQ(Host::CrashReporter::Records().size(), 4u);
}

TEST_F(Settings, ADamagedFileOrDocumentDoesNotStopTheNextStart) {
  const std::function<void()> damages[] = {[&] { Testing::WriteFile(path, "short"); }, [&] { WriteDocument("{oops"); },
                                           [&] { WriteDocument(R"({"playerData": {"a": 1}})"); }};
  for (const auto& damage : damages) {
    damage();
    app.ClearEntries();
    SettingManager::Init(path);
    SettingManager::Init(path);
    // One error for two starts: the first reports the damage, and the second finds nothing left to
    // report.
    EXPECT_EQ(app.Errors().size(), 1u);
  }
}

TEST_F(Settings, UsersAreKeptApartAndAFailedSaveLosesNothing) {
  SettingManager::Init(path);
  // The last argument chooses public values (true) or those of the current user (false); with no
  // user set there is nowhere to store the latter.
  EXPECT_THROW(SettingManager::SetInt("n", 1, false), KeyNotFoundError);
  SettingManager::SetUsername("alice");
  SettingManager::SetInt("n", 3, false);
  SettingManager::SetBool("on", true, true);
  EXPECT_EQ(BinaryFilePreferences(path).GetString("Setting"),
            R"({"publicData":{"on":"True"},"playerData":{"alice":{"settingDic":{"n":"3"}}}})");
  // Makes the sync step of saving fail, so the earlier file must survive: after the restart n is
  // 3, not 4.
  SetFileSeam([](FileOperation operation, const std::string&) { return operation == FileOperation::Sync ? EIO : 0; });
  EXPECT_THROW(SettingManager::SetInt("n", 4, false), IoError);

  app.Restart();
  SettingManager::Init(path);
  SettingManager::SetUsername("bob");
  EXPECT_EQ(SettingManager::GetIntOrDefault("n", 9, false), 9);
  SettingManager::SetUsername("alice");
  EXPECT_EQ(SettingManager::GetInt("n", false), 3);
  EXPECT_TRUE(SettingManager::GetBool("on", true));
}

TEST_F(Settings, FloatsAreWrittenInTheGeneralFormAndOtherValuesReadAsText) {
  SettingManager::Init(path);
  // 1e7f and 16777216.f both have eight digits before the point, but only the first can be
  // shortened and so takes an exponent. The last digits matter too, since each text must read back
  // as exactly the same float.
  const std::pair<float, const char*> floats[] = {
      {1.5f, "1.5"},         {1e20f, "1E+20"},  {1e7f, "1E+07"},          {16777216.f, "16777216"},
      {0.1f, "0.1"},         {1e-4f, "0.0001"}, {-1.25e-5f, "-1.25E-05"}, {3.4028235e38f, "3.4028235E+38"},
      {1234567.f, "1234567"}};
  for (const auto& [value, text] : floats) {
    SettingManager::SetFloat("f", value, true);
    EXPECT_EQ(SettingManager::GetString("f", true), text);
    EXPECT_EQ(SettingManager::GetFloat("f", true, 0), value) << text;
  }

  // Values that are not JSON strings are read as text; null becomes an empty text, which GetInt
  // then rejects.
  WriteDocument(R"({"publicData": {"i": 3, "f": 2.5e-7, "b": true, "n": null}})");
  SettingManager::Init(path);
  const std::pair<const char*, const char*> texts[] = {{"i", "3"}, {"f", "2.5E-07"}, {"b", "True"}, {"n", ""}};
  for (const auto& [key, text] : texts) EXPECT_EQ(SettingManager::GetString(key, true), text) << key;
  EXPECT_THROW(SettingManager::GetInt("n", true), FormatError);
}

TEST_F(Settings, APasswordLeavesTheDocument) {
  WriteDocument(R"({"playerData": {"alice": {"settingDic": {"Password": "old secret"}}}})");
  SettingManager::Init(path);
  SettingManager::SetUsername("alice");
  EXPECT_EQ(SettingManager::GetPassword(), "old secret");
  SettingManager::SetPassword("new secret");
  EXPECT_EQ(SettingManager::GetPassword(), "new secret");
  // Both passwords contain the word searched for, so neither the old nor the new one may remain in
  // the decrypted file.
  EXPECT_THAT(Openssl("-d", path), testing::Not(testing::HasSubstr("secret")));
}

TEST_F(Settings, TheDevicesLanguageCountsOnlyAtTheFirstStart) {
  const std::pair<const char*, const char*> cases[] = {{"pt-BR", "pt_br"}, {"pt", "pt_pt"},    {"ms", "ms_my"},
                                                       {"ms-MY", "en_us"}, {"zh-TW", "zh_tw"}, {"nl-NL", "en_us"}};
  for (const auto& [culture, locale] : cases) {
    RemoveFile(path);
    // The first pass starts without a file and takes the device's language; the second changes the
    // device to French, which must not alter the stored choice.
    for (const char* device : {culture, "fr-FR"}) {
      Host::Platform::SetCulture(device);
      SettingManager::Init(path);
      LocalizationManager::Init();
      EXPECT_EQ(LocalizationManager::CurrentLocale(), locale) << culture;
    }
  }
  EXPECT_EQ(LocalizationManager::GetSystemLanguageByLocale("zh_cn"), Locale::CustomSystemLanguage::Chinese);
  EXPECT_EQ(LocalizationManager::GetSystemLanguageByLocale("ZH_CN"), Locale::CustomSystemLanguage::French);
}

}  // namespace
}  // namespace Framework
