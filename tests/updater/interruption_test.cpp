#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <set>

#include "base/data_node.h"
#include "resources/pending_saves.h"
#include "resources/resource_paths.h"
#include "resources/version_manifest_parser.h"
#include "support/nginx.h"
#include "support/stored_data.h"
#include "updater_fixture.h"

namespace {

using namespace Tessaroc;
using namespace Testing;
using testing::IsEmpty;
using Updater::ResourcePaths;
namespace fs = std::filesystem;

enum class Scenario { Install, Update, Wipe, BigPack };

/// Breaks a run off at its first file operation, then at its second, and so on to its end.
class InterruptionTest : public testing::TestWithParam<std::tuple<Scenario, bool>> {
 protected:
  using Manager = UpdaterRig::Manager;

  void SetUp() override {
    const Scenario scenario = std::get<0>(GetParam());
    rig.segmented = std::get<1>(GetParam());
    if (scenario == Scenario::BigPack) rig.hints = {UpdaterRig::Hint::ENABLE_PARTIAL_DOWNLOAD};
    rig.Install(Revision1());
    rig.Offer(target);
    if (scenario != Scenario::Install) {
      ASSERT_EQ(rig.Run(), "updated");
      target.revision = 4;
      target.resources["ui/a.x"] = "a3";
      target.resources["cfg.json"] = "c3";
      target.tables["items.bytes"] = "i3";
      // A package with files newer than the downloads, and without one that the old package had.
      Release package = target;
      package.revision = 3;
      package.resources.erase("ui/same.x");
      if (scenario != Scenario::Update) rig.Install(package);
      rig.Offer(target);
    }
    rig.app.Restart();
    fs::copy(rig.app.PersistentFolder(), before.Path(), fs::copy_options::recursive);
    // A newer package may drop what the stored manifest counts on, until a run mends it.
    falseBefore = FalseRecords();
    ASSERT_THAT(rig.Run(), testing::AnyOf("updated", "current"));
    uninterrupted = StoredData(rig.Stored(""));
  }

  /// Whether the content of a manifest's entry is on the disk, downloaded or in the package.
  bool IsStored(const Updater::FileDesc& entry) const {
    for (const std::string& path :
         {rig.Stored(ResourcePaths::GetUpdateFileRelativeLocalPath(entry)), rig.BuiltIn(entry.N)}) {
      if (FileExists(path) && Md5Of(ReadTextFile(path)) == entry.H) return true;
    }
    return false;
  }

  /// What the records claim and the disk does not hold: an entry of a stored manifest that is not there, or a
  /// version in app_info.x whose stored manifest lacks some of it.
  std::set<std::string> FalseRecords() {
    std::set<std::string> falsehoods;
    if (!FileExists(rig.Stored("app_info.x"))) return falsehoods;
    const auto info = Updater::AppVersionManager::ParseAppInfo(ReadTextFile(rig.Stored("app_info.x")));
    const std::tuple<std::string, const Files*, std::string, std::string> kinds[] = {
        {"res_android.json", &target.resources, rig.Detail().ResVersion, info.morvaDataResVersion},
        {"res_data.json", &target.tables, rig.Detail().DataVersion, info.dataResVersion}};
    for (const auto& [name, files, targetVersion, recorded] : kinds) {
      if (!FileExists(rig.Stored(name))) continue;
      const auto manifest = Updater::VersionManifestParser::Parse(ReadTextFile(rig.Stored(name)));
      for (const auto& entry : manifest->Datas) {
        // An engine resource's JSON keeps its plain name, so its download replaces the old copy before any record.
        const bool inPlace = ResourcePaths::GetUpdateFileRelativeLocalPath(*entry) == entry->N;
        if (!inPlace && !IsStored(*entry)) falsehoods.insert(name + " names " + entry->N);
      }
      if (recorded != targetVersion) continue;
      for (const auto& [file, content] : *files) {
        const auto listed = std::ranges::find(manifest->Datas, file, &Updater::FileDesc::N);
        if (listed == manifest->Datas.end() || (*listed)->H != Md5Of(content)) {
          falsehoods.insert("app_info.x names the new " + name + " without " + file);
        }
      }
    }
    return falsehoods;
  }

  void Rewind() {
    rig.app.Restart();
    fs::remove_all(rig.app.PersistentFolder());
    fs::copy(before.Path(), rig.app.PersistentFolder(), fs::copy_options::recursive);
  }

  void ExpectRecovery() {
    for (const char* name : {"app_info.x", "res_android.json", "res_data.json", "update_res_map.x"}) {
      if (FileExists(rig.Stored(name))) DataNode::Parse(ReadTextFile(rig.Stored(name)), name);
    }
    ASSERT_THAT(rig.Run(), testing::AnyOf("updated", "current"));
    EXPECT_THAT(rig.Stale(target), IsEmpty());
    EXPECT_EQ(rig.StoredVersion(), Format("1.0.{0}", target.revision));
    // Nothing that the stopped run replaced or left half done stays.
    EXPECT_EQ(StoredData(rig.Stored("")), uninterrupted);
  }

  Nginx nginx;
  UpdaterRig rig{nginx.Root(), {nginx.Url(), nginx.Url()}};
  Release target = Revision2();
  TempFolder before;
  std::map<std::string, std::string> uninterrupted;
  std::set<std::string> falseBefore;
};

TEST_P(InterruptionTest, TheRunAfterAKillBringsEverythingUpToDate) {
  for (int fatal = 1; !HasFailure(); ++fatal) {
    SCOPED_TRACE(fatal);
    Rewind();  // No thread is left, so the process can fork.
    const pid_t child = fork();
    if (child == 0) {
      rig.Boot();
      SetFileSeam([left = fatal](auto, const auto&) mutable { return --left == 0 ? raise(SIGKILL) : 0; });
      const bool updated = rig.Outcome() == "updated";
      rig.app.Restart();
      _exit(updated ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ExpectRecovery();
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_GT(fatal, 30);
      break;
    }
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
  }
}

TEST_P(InterruptionTest, AFullDiskGivesOneErrorAndLosesNothing) {
  for (int first = 1; !HasFailure(); ++first) {
    SCOPED_TRACE(first);
    Rewind();
    rig.Boot();
    const auto operations = std::make_shared<std::atomic<int>>();
    SetFileSeam([=](auto, const auto&) { return ++*operations >= first ? ENOSPC : 0; });
    const std::string outcome = rig.Outcome();
    if (*operations < first) break;
    EXPECT_THAT(outcome, testing::AnyOf("16", "17", "20", "24"));
    ExpectRecovery();
  }
}

// The operations after the failed one succeed, as they do once a full disk has room again.
TEST_P(InterruptionTest, OneFailedOperationNamesItsCauseAndTheNextRunRepairsAll) {
  for (int failing = 1; !HasFailure(); ++failing) {
    SCOPED_TRACE(failing);
    Rewind();
    rig.Boot();
    std::string shown;
    Manager::AppUpdaterSetErrorCallback([&](auto code, const std::string& desc) {
      shown = desc;
      rig.outcomes.push_back(std::to_string(int(code)));
    });
    const auto operations = std::make_shared<std::atomic<int>>();
    SetFileSeam([=](auto, const auto&) { return ++*operations == failing ? ENOSPC : 0; });
    const std::string outcome = rig.Outcome();
    SetFileSeam(nullptr);
    if (*operations < failing) break;
    if (!shown.empty()) {
      EXPECT_THAT(shown, testing::EndsWith(": No space left on device)")) << outcome;
    }
    // A later request of the same process, such as a deferred pack's, saves the record that memory holds.
    if (Updater::AppVersionManager::AppInfo()) {
      Updater::PendingSaves::Detach();
      Updater::AppVersionManager::SaveCurrentAppInfo();
      Updater::PendingSaves::Finish();
    }
    EXPECT_THAT(FalseRecords(), testing::IsSubsetOf(falseBefore));
    ExpectRecovery();
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, InterruptionTest,
                         testing::Combine(testing::Values(Scenario::Install, Scenario::Update, Scenario::Wipe,
                                                          Scenario::BigPack),
                                          testing::Bool()));

TEST_F(UpdaterTest, AFullDiskShowsItsCauseBesideTheErrorsText) {
  // One file, since the rig's clock skips the waits of every file that retries: several together would pass the
  // server's minute.
  const struct {
    std::string_view full;  ///< Writes to paths with this fail.
    std::string text;
  } cases[] = {
      {"/g_caches/cfg", "17 Download file that from remote file server failure! (cannot write "},
      {"/res_data.json.saving", "24 Error ! Unknow appupdater error!  (cannot write "},
  };
  for (const bool segmented : {false, true}) {
    for (const auto& [full, text] : cases) {
      SCOPED_TRACE(Format("{0} {1}", segmented, full));
      rig.segmented = segmented;
      Reinstall();
      rig.Boot();
      std::string shown;
      Manager::AppUpdaterSetErrorCallback([&](auto code, const std::string& desc) {
        shown = Format("{0} {1}", int(code), desc);
        rig.outcomes.push_back("error");
      });
      SetFileSeam([full](FileOperation operation, const std::string& path) {
        return operation == FileOperation::Write && path.find(full) != path.npos ? ENOSPC : 0;
      });
      EXPECT_EQ(rig.Outcome(), "error");
      SetFileSeam(nullptr);
      EXPECT_THAT(shown, testing::StartsWith(text));
      EXPECT_THAT(shown, testing::HasSubstr(full));
      EXPECT_THAT(shown, testing::EndsWith(": No space left on device)"));
    }
  }
}

TEST_F(UpdaterTest, ALeftoverThatCannotBeDeletedKeepsNoOtherFromGoing) {
  rig.Boot();
  // Leftovers on either side of the stuck one, whichever order the folder gives.
  const std::string stuck = rig.Stored(Format("ui/old_{0}.x", Md5Of("old")));
  WriteFile(stuck, "old");
  std::vector<std::string> others;
  for (int i = 0; i < 8; ++i) WriteFile(others.emplace_back(rig.Stored(Format("ui/{0}_{1}.x", i, Md5Of("x")))), "x");
  SetFileSeam([&](FileOperation operation, const std::string& path) {
    return operation == FileOperation::Remove && path == stuck ? EACCES : 0;
  });
  EXPECT_EQ(rig.Outcome(), "updated");
  SetFileSeam(nullptr);
  EXPECT_TRUE(FileExists(stuck));
  EXPECT_THAT(others, testing::Each(testing::ResultOf(FileExists, false)));
}

TEST_F(UpdaterTest, ANewPackageWipesAllButTheRetainedFolders) {
  ASSERT_EQ(rig.Run(), "updated");
  WriteFile(rig.Stored("saves/1"), "mine");
  WriteFile(rig.Stored("other/1"), "junk");
  Release package = Revision1();
  package.revision = 3;
  rig.Install(package);
  rig.Offer(package);
  rig.Boot();
  Manager::AppUpdaterSetRetainedDataFolderName("/saves/");
  EXPECT_EQ(rig.Outcome(), "current");
  EXPECT_THAT(rig.Stale(package), IsEmpty());
  EXPECT_TRUE(FileExists(rig.Stored("saves/1")));
  EXPECT_FALSE(FolderExists(rig.Stored("other")));
}

TEST_F(UpdaterTest, AConfigurationThatNoServerGivesShowsTheLastCauseBesideTheErrorsText) {
  rig.Boot();
  std::string shown;
  Manager::AppUpdaterSetErrorCallback([&](auto code, const std::string& desc) {
    shown = Format("{0} {1}", int(code), desc);
    rig.outcomes.push_back("error");
  });
  RemoveFile(oss.Root() + "/entry/test-wendril.json");
  EXPECT_EQ(rig.Outcome(), "error");
  // Named once.
  EXPECT_EQ(shown, "4 Download wendril config failure! (" + oss.Url("/entry/test-wendril.json: HTTP 404 NotFound)"));
}

TEST_F(UpdaterTest, AnOfflineStartDoesNotLoseTheMerge) {
  rig.hints = {Hint::ENABLE_PARTIAL_DOWNLOAD};
  ASSERT_EQ(rig.Run(), "updated");
  Release package = Revision1();
  package.revision = 3;
  rig.Install(package);
  RemoveFile(oss.Root() + "/entry/test-wendril.json");
  EXPECT_EQ(rig.Run(), "4");
  EXPECT_EQ(Manager::AppUpdaterGetAppVersion(), "1.0.3");
  Manager::AppUpdaterStartPartialResDownload();
  rig.Outcome();

  rig.Offer(package);
  EXPECT_EQ(rig.Run(), "current");
  EXPECT_THAT(rig.Stale(package), IsEmpty());
  EXPECT_THAT(rig.Stale({0, {{"new one.x", "new"}}}), IsEmpty());
}

}  // namespace
