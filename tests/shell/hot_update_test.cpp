// What the boot tests, which run whole updates, do not reach.
#include "base/file.h"
#include "host/system/clock.h"
#include "host/system/preferences.h"
#include "shell/hot_update/cache_eraser.h"
#include "shell/hot_update/cdn_selector.h"
#include "shell/hot_update/hot_helper.h"
#include "shell/hot_update/hot_internal_id.h"
#include "shell/hot_update/hot_lang.h"
#include "shell/hot_update/hot_manager.h"
#include "shell/hot_update/version_steps.h"
#include "shell_fixture.h"

namespace Framework::Resource::HotUpdate {
namespace {

TEST(HotUpdate, TheVersionCheckComparesWithWhatIsOnTheDevice) {
  const struct {
    // A two-part version ranks below the same one with a zero third part, hence the update from
    // 1.3 to 1.3.0. The three malformed texts give results that fit a device on 1.0.0, the version
    // handed to SetAddressableURL: nothing for 1.0.0 or 1.0, an update for 1.0.1.
    const char *versionFile, *remote, *outcome;
  } cases[] = {
      {"1.3.7", "1.3.10", "update"},    {"1.3.7", "1.3.7", "none"}, {"1.3.7", "1.4.0", "error 16"},
      {"1.4.0", "1.3.9", "none"},       {"1.3", "1.3.0", "update"}, {"junk", "1.0.0", "none"},
      {"1.2.3.4.5", "1.0.1", "update"}, {"1.-1", "1.0", "none"},
  };
  for (const auto& [versionFile, remote, expected] : cases) {
    Testing::TestApp app;
    Testing::WriteFile(HotContext::VersionFilePath(), versionFile);
    HotManager& manager = *HotManager::Create();
    manager.SetAddressableURL("", "1.0.0", "", "");
    manager._content._wendril.emplace();
    manager._content._remoteVersion = HotVersion::Parse(remote);
    // Stays empty if neither event fires, which matches no case.
    std::string outcome;
    manager._errorPop.Add([&](int id) { outcome = "error " + std::to_string(id); });
    manager._finishUpdate.Add([&] { outcome = manager._content._needUpdate ? "update" : "none"; });
    // No frame is stepped before the check below, so the step must raise its event before
    // StartRoutine returns.
    manager.StartRoutine(std::make_shared<HotCheckNeedUpdate>(manager._content)->Execute());
    EXPECT_EQ(outcome, expected) << versionFile << " against " << remote;
  }
}

// Only the first two parts count: with 1.4.9 as the current version, a stored 1.4.2 keeps the
// files and 1.3.9 loses them. A stored text that is no version counts as a different one.
TEST(HotUpdate, TheEraserWipesOnlyForAnotherMajorOrMinorVersion) {
  for (const auto& [stored, wipes] : {std::pair{"1.4.2", false}, {"1.3.9", true}, {"", true}, {"junk", true}}) {
    Testing::TestApp app;
    // One file for each place that a wipe must reach; they go or stay together.
    const std::string files[] = {app.PersistentFolder() + "/Cache/a", CacheEraser::GetStowablesCachePath() + "/b",
                                 HotContext::VersionFilePath()};
    for (const std::string& file : files) Testing::WriteFile(file, "x");
    Host::Preferences::SetText("__CacheEraser_InstalledVersion", stored);
    CacheEraser::TryErase("1.4.9");
    for (const std::string& file : files) EXPECT_EQ(Tessaroc::FileExists(file), !wipes) << stored << " " << file;
    // An unreadable stored version is tolerated, but an unreadable current version throws.
    EXPECT_THROW(CacheEraser::TryErase("one"), Tessaroc::FormatError);
  }
}

// Steps through four states and expects three reports. The first entry shows that the watch
// started from 2, so a switch between two connected states also counts as coming up. The second
// None equals the recorded state and stays silent.
TEST(HotUpdate, TheNetworkWatchReportsEachChangeOnce) {
  using enum Host::Platform::Reachability;
  Testing::TestApp app;
  HotManager& manager = *HotManager::Create();
  std::string heard;
  // The watch records what it saw only after its handlers ran.
  const auto seen = [&] { return std::to_string(static_cast<int>(manager._content._lastNet)); };
  manager._reconnectNet.Add([&] { heard += "up from " + seen() + " "; });
  manager._disconnectNet.Add([&] { heard += "down from " + seen() + " "; });
  manager._errorPop.Add([&](int id) { heard += std::to_string(id) + " "; });
  for (const auto reachability : {Carrier, None, None, LocalNetwork}) {
    Host::Platform::SetNetworkReachability(reachability);
    // Each state gets a frame of its own, so that the watch meets it before the next one replaces
    // it.
    app.Step();
  }
  // Losing the network raises the disconnect event first and error 6 after it; coming up raises no
  // error.
  EXPECT_EQ(heard, "up from 2 down from 1 6 up from 0 ");
  EXPECT_THROW(manager.SetAddressableURL("", "", "", ""), Tessaroc::ArgumentError);
}

// An address moves only when everything between its scheme and its path equals the master, port
// included. So cdn.example matches neither cdn.example:9000 nor cdn.example.org nor x.cdn.example,
// and the same name inside a path is left alone. An address already on the backup must not get the
// port twice.
TEST(HotUpdate, TheBackupTakesTheMastersPlaceOnlyAsTheWholeAuthorityOfAnAddress) {
  const struct {
    const char *master, *backup, *url, *moved;
  } cases[] = {
      {"127.0.0.1", "127.0.0.1:18437", "http://127.0.0.1/g", "http://127.0.0.1:18437/g"},
      {"127.0.0.1", "127.0.0.1:18437", "http://127.0.0.1:18437/g", "http://127.0.0.1:18437/g"},
      {"127.0.0.1", "127.0.0.1:18437", "http://127.0.0.1", "http://127.0.0.1:18437"},
      {"[::1]", "[::1]:18437", "http://[::1]/g/login.bundle", "http://[::1]:18437/g/login.bundle"},
      {"[::1]", "[::1]:18437", "http://[::1]:18437/g", "http://[::1]:18437/g"},
      {"127.0.0.1:1", "127.0.0.1:18437", "http://127.0.0.1:18437/g", "http://127.0.0.1:18437/g"},
      {"cdn.example:9000", "backup.example:8080", "https://cdn.example:9000/game", "https://backup.example:8080/game"},
      {"cdn.example:9000", "backup.example:8080", "http://cdn.example/game", "http://cdn.example/game"},
      {"cdn.example", "backup.example:8080", "http://cdn.example:9000/game", "http://cdn.example:9000/game"},
      {"cdn.example", "backup.example:8080", "http://cdn.example/catalog.hash?ms=1",
       "http://backup.example:8080/catalog.hash?ms=1"},
      {"cdn.example", "b.example", "http://cdn.example.org/cdn.example/g", "http://cdn.example.org/cdn.example/g"},
      {"cdn.example", "b.example", "http://x.cdn.example/g", "http://x.cdn.example/g"},
  };
  Testing::TestApp app;
  const std::string settings = app.PackageFolder() + "/settings.json";
  // Read once before the loop, so that each case edits the original text instead of adding another
  // cdn block to the last one.
  const std::string plain = Tessaroc::ReadTextFile(settings);
  for (const auto& [master, backup, url, moved] : cases) {
    // Puts the cdn block in front of the layers key by replacing the key with the block and the
    // key again. The doubled braces are escapes for single ones.
    Testing::WriteFile(settings, Tessaroc::ReplaceAll(plain, "\"layers\"",
                                                      Tessaroc::Format(R"("cdn": {{"master": "{0}", "backup": "{1}"}},
                                                                          "layers")",
                                                                       master, backup)));
    // Comes after the write, so that the selector works with the hosts of this case.
    app.Restart();
    // OnBackupHost moves an address whichever host is chosen. The other two follow the choice,
    // which is the master until the first Roll and again after the second.
    EXPECT_EQ(CdnSelector::OnBackupHost(url), moved) << master << " " << backup;
    EXPECT_EQ(CdnSelector::ValidateAddressableURL(url), url);
    EXPECT_EQ(CdnSelector::OnChosenHost(url), url);
    CdnSelector::Roll();
    EXPECT_EQ(CdnSelector::ValidateAddressableURL(url), moved);
    EXPECT_EQ(CdnSelector::OnChosenHost(url), moved);
    CdnSelector::Roll();
    EXPECT_EQ(CdnSelector::ValidateAddressableURL(url), url);
  }
}

// The game may destroy the manager once it is in charge; its later loads still pass the transform.
TEST(HotUpdate, TheTransformVersionsABundleAndOnlyTheCataloguesOwnFileAndOutlivesTheManager) {
  Testing::TestApp app;
  HotManager& manager = *HotManager::Create();
  manager.SetAddressableURL("", "1.0.0", "http://catalog.example/game", "");
  manager._content._wendril.emplace().res_detail.res_version = "1.3.10";
  manager._content._remoteVersion = HotVersion::Parse("1.3.10");
  // Built while the manager still exists, because it takes the manager's content.
  const auto step = std::make_shared<HotInternalId>(manager._content);
  step->SetCustomAddress();
  // From here on manager refers to a destroyed object, and the step must answer without it.
  manager.Owner().DestroyNow();

  // Cuts off the time, which differs from run to run. An answer without one comes back whole,
  // since find then gives npos.
  const auto transform = [&](const std::string& id, bool isBundle = false) {
    const std::string answer = step->Stowables_InternalIdTransformFunc({.internalId = id, .isBundle = isBundle});
    return answer.substr(0, answer.find("?ms="));
  };
  EXPECT_EQ(transform("http://catalog.example/game/abc.bundle", true),
            "http://catalog.example/game/1.3.10/Bundle/abc.bundle");
  EXPECT_EQ(transform("http://catalog.example/game/catalog_1.hash"),
            "http://catalog.example/game/1.3.10/Catalog/catalog_1.hash");
  // The folder name also begins with "catalog" here, yet the version must go in front of the file
  // name.
  EXPECT_EQ(transform("http://catalog.example/catalogue/catalog.hash"),
            "http://catalog.example/catalogue/1.3.10/Catalog/catalog.hash");
  EXPECT_EQ(transform("http://catalog.example/game/other.hash"), "http://catalog.example/game/other.hash");
  EXPECT_THAT(step->Stowables_InternalIdTransformFunc({.internalId = "http://catalog.example/game/catalog.hash"}),
              testing::MatchesRegex(R"(http://catalog\.example/game/1\.3\.10/Catalog/catalog\.hash\?ms=[0-9]+)"));
  // Neither the catalogue's json nor a hash file with a local path is rewritten, and neither gets
  // a time. These skip the helper above, which would hide an added one.
  for (const char* unchanged : {"http://catalog.example/game/catalog.json", "Assets/catalog.hash"})
    EXPECT_EQ(step->Stowables_InternalIdTransformFunc({.internalId = unchanged}), unchanged);
}

TEST(HotUpdate, TextsAndRecords) {
  Testing::TestApp app;
  // Units are whole and rounded down: 1536 bytes are 1.5 KB and read 1 KB. TB is the largest unit,
  // so 2^50 bytes read 1024 TB, and a negative size stays in bytes.
  for (const auto& [bytes, text] : {std::pair<int64_t, std::string>{1023, "1023 Bytes"},
                                    {1536, "1 KB"},
                                    {(1 << 20) - 1, "1023 KB"},
                                    {int64_t(1) << 50, "1024 TB"},
                                    {-2048, "-2048 Bytes"}}) {
    EXPECT_EQ(HotHelper::FormatFileSize(bytes), text);
  }
  // Read before the call that reads the clock again, so the exact match needs the host clock to
  // stand still between the two.
  const int64_t unixMilliseconds = Host::Clock::Utc().time_since_epoch() / std::chrono::milliseconds(1);
  EXPECT_EQ(HotUpdateUtils::WrapUrlWithTimePostfix("a?b"),
            "a?b?ms=" + std::to_string(unixMilliseconds + 62'135'596'800'000));

  Utils::SettingManager::Init();
  HotLang table;
  // Text 14 exists in both languages but 15 only in en_us, so under fr_fr the second lookup falls
  // back to English. An id that is in neither throws.
  table._hotLang = {{"en_us", "Retry", 14}, {"fr_fr", "Réessayer", 14}, {"en_us", "OK", 15}};
  Utils::SettingManager::SetString("locale", "fr_fr", true);
  EXPECT_EQ(table.GetText(14) + table.GetText(15), "RéessayerOK");
  EXPECT_THROW(table.GetText(99), Tessaroc::KeyNotFoundError);
  // The second row with id 1 makes Init throw. The row before it stays usable, the row after it is
  // not reached, and GetText does not start the build again.
  HotLang twice;
  twice._hotLang = {{"en_us", "A", 1}, {"en_us", "B", 1}, {"en_us", "C", 2}};
  EXPECT_THROW(twice.Init(), Tessaroc::ArgumentError);
  EXPECT_EQ(twice.GetText(1), "A");
  EXPECT_THROW(twice.GetText(2), Tessaroc::KeyNotFoundError);

  // Reading skips the unknown key "other" and accepts null for url_store. Asking for qa gives
  // inject_res_version in place of res_version.
  const Wendril record = Wendril::CreateFromJson(R"({"other": 1, "url_store": null, "res_detail": {"res_version": "1.1",
      "inject_res_version": "1.2"}, "servers": [{"maintenance": {"open": true}, "fallback": ["b"]}]})");
  EXPECT_EQ(record.GetRemoteResVersion("") + " " + record.GetRemoteResVersion("qa"), "1.1 1.2");
  EXPECT_TRUE(record.servers.at(0).maintenance.open && record.servers[0].fallback.at(0) == "b");
}

}  // namespace
}  // namespace Framework::Resource::HotUpdate
