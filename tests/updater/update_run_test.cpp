/*
 * Runs complete updates against two local servers, a scriptable CDN and an object storage, and
 * checks the outcome, the stored files and the requests made. A typical test installs one release,
 * offers a newer one, spoils a file, an answer or a transfer, and then runs to an outcome.
 * Callbacks push words into the rig's outcomes, which come back as one string joined by spaces,
 * with a plain number for an error code. The servers' request records outlast a run, so tests that
 * count requests take a baseline first. Tests on the two-mode fixture run once per download mode,
 * and the last few exercise the updater's parts without a rig.
 */
#include <set>

#include "host/scene/scene.h"
#include "host/system/platform.h"
#include "host/system/screen.h"
#include "host/ui/input.h"
#include "resources/assets_file_system.h"
#include "resources/pending_saves.h"
#include "resources/version_manifest_parser.h"
#include "updater/app_updater_debug_view.h"
#include "updater/app_updater_service.h"
#include "updater/download/mt_remote_file_download_service.h"
#include "updater_fixture.h"

namespace {

using namespace Tessaroc;
using namespace Testing;
using namespace Testing::Updater;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Takes the server's log and keeps the file downloads, leaving out configurations, manifests and
// requests other than GET. The path is cut at the escaped "#" before the hash, so
// "/resource/cfg.json%23" with a hash after it becomes "/resource/cfg.json". Names stay escaped,
// so a space reads as "%20". Because the log is taken, a second call reports just what came after
// the first.
std::vector<std::string> FilesFetched(Nginx& nginx) {
  std::vector<std::string> names;
  for (const Nginx::Access& access : nginx.TakeLog()) {
    const bool isFile = access.path.starts_with("/resource") || access.path.starts_with("/data");
    if (isFile && access.method == "GET") names.push_back(access.path.substr(0, access.path.find("%23")));
  }
  return names;
}

// Three runs in a row: an update, a run with nothing to do, and an update that changes a single
// file. The CDN address points at the object storage, so one log shows the downloads from both
// roles.
TEST_P(BothModesTest, FetchesOnlyWhatChanged) {
  rig.servers.cdnUrl = oss.Url();
  Reinstall();
  EXPECT_EQ(rig.Run(), "updated");
  // The order is left open here, because files of one round may be in flight together.
  EXPECT_THAT(rig.Stale(Revision2()), IsEmpty());
  EXPECT_THAT(FilesFetched(oss), UnorderedElementsAre("/resource/ui/a.x", "/resource/cfg.json", "/resource/new%20one.x",
                                                      "/data/items.bytes"));
  EXPECT_THAT(rig.app.Errors(), IsEmpty());
  const auto progress = Manager::AppUpdaterGetAppUpdaterProgressData();
  // The four files hold "a2", "c2", "new" and "i2", which makes 2 + 2 + 3 + 2 = 9 bytes. The size
  // of transfers still running must be back at zero once the run has ended.
  EXPECT_EQ(progress->CurrentDownloadFileCount, 4u);
  EXPECT_EQ(progress->CurrentDownloadSize, 9u);
  EXPECT_EQ(progress->CurrentRealTimeFileDownloadSize, 0u);

  EXPECT_EQ(rig.Run(), "current");
  EXPECT_THAT(FilesFetched(oss), IsEmpty());

  const Release third = Revision3();
  rig.Offer(third);
  EXPECT_EQ(rig.Run(), "updated");
  EXPECT_THAT(rig.Stale(third), IsEmpty());
  EXPECT_THAT(FilesFetched(oss), ElementsAre("/resource/ui/a.x"));
  // The content's hash is part of this stored name, so the new copy does not overwrite the old one
  // and the run has to delete "a2" itself.
  EXPECT_FALSE(FileExists(rig.Stored("ui/a_" + Md5Of("a2") + ".x")));
  EXPECT_EQ(rig.StoredVersion(), "1.0.3");
  // One question per run, with the version that was stored when the run began: the first starts
  // from 1.0.1, and the second and third both start from 1.0.2.
  EXPECT_THAT(rig.requester->asked, ElementsAre("1.0.1 w1 test CDN", "1.0.2 w1 test CDN", "1.0.2 w1 test CDN"));
}

// The CDN address leads to a path with no files, and ui/a.x is also gone from the object storage,
// so that one file cannot be had anywhere while its neighbours can. The failed run must keep the
// old version number but also the files it did fetch.
TEST_P(BothModesTest, FallsBackToTheObjectStorageAndKeepsWhatAFailedRunFetched) {
  const std::string last = oss.Root() + Resource("ui/a.x", "a2");
  rig.servers.cdnUrl = cdn.Url("/nothing");
  Reinstall();
  std::filesystem::remove(last);
  rig.hints = {Hint::MANUAL_PERFORM_APP_UPDATE};
  rig.Boot();
  // With the manual hint the booted updater has to sit idle, so several frames may pass without a
  // request reaching the CDN.
  rig.app.StepFrames(5);
  EXPECT_THAT(cdn.Requests(), IsEmpty());
  Manager::ManualStartAppUpdate();
  EXPECT_EQ(rig.Outcome(), "17");
  EXPECT_FALSE(Manager::AppUpdaterIsSucceed());
  // Four requests for the file reach the CDN address before the run gives up with 17.
  EXPECT_EQ(cdn.Requests("/nothing" + Resource("ui/a.x", "a2")).size(), 4u);
  EXPECT_EQ(rig.StoredVersion(), "1.0.1");

  // Files that were running beside the failed one go on to their end.
  ASSERT_TRUE(rig.StepUntil(
      [&] { return FileExists(rig.Stored("cfg.json")) && FileExists(rig.Stored("new one_" + Md5Of("new") + ".x")); }));
  WriteFile(last, "a2");
  // Drops the failed run's downloads from the log, so that the list below holds those of the
  // second run alone.
  oss.TakeLog();
  Manager::ManualStartAppUpdate();
  EXPECT_EQ(rig.Outcome(), "updated");
  EXPECT_THAT(rig.Stale(Revision2()), IsEmpty());
  // cfg.json and "new one.x" are missing from this list because the failed run had already stored
  // them. The table comes after the resource, as its round starts when the resources are done.
  EXPECT_THAT(FilesFetched(oss), ElementsAre("/resource/ui/a.x", "/data/items.bytes"));
  // The last word tells which server supplied the configuration, here the object storage, since
  // the CDN address has none.
  EXPECT_EQ(rig.requester->asked.back(), "1.0.1 w1 test OSS");
}

// Leaves three transfers of the same file hanging, one for each way of starting over: a second
// boot, and a disposal followed by a new start, after the first boot. They are let go together
// while a fourth run wants other content under the same name.
TEST_P(BothModesTest, SurvivesRestartAndDisposalInMidTransfer) {
  const std::string path = Resource("ui/a.x", "a2");
  cdn.Script(path, std::vector<Fault>(3, {Fault::Stall, 0}));
  rig.Boot();
  ASSERT_TRUE(AwaitGets(path));
  rig.Boot();
  ASSERT_TRUE(AwaitGets(path, 2));
  Manager::AppUpdaterDisposeAppUpdaterService();
  rig.Init();
  ASSERT_TRUE(AwaitGets(path, 3));

  // The old file's end must not be taken for that of another.
  Release third = Revision2();
  third.resources["ui/a.x"] = "a3";
  rig.Offer(third);
  // The restart comes before the release, so the stalled "a2" answers end while the run for "a3"
  // is under way. Taking one of them for the new file would leave ui/a.x stale.
  Manager::AppUpdaterStartUpdateAgain();
  cdn.Release();
  EXPECT_EQ(rig.Outcome(), "updated");
  EXPECT_THAT(rig.Stale(third), IsEmpty());
}

// Initialising the component again in mid-transfer replaces its owner. The test then sets up the
// mode, the requester and one callback by hand, and the outcome must be exactly "done": a callback
// left from the first owner would add its own word.
TEST_P(BothModesTest, ANewOwnerAbandonsTheRunInMidTransferAndStartsWithNothingOfIt) {
  const std::string path = Resource("ui/a.x", "a2");
  cdn.Script(path, std::vector<Fault>(2, {Fault::Stall, 0}));
  rig.Boot();
  ASSERT_TRUE(AwaitGets(path));
  AppUpdaterService& service = *Host::Scenes::FindComponent<AppUpdaterService>();
  service.InitializeComponent();

  // Neither the requester nor the callbacks nor the download mode came along.
  Manager::AppUpdaterSetDownloadMode(rig.segmented);
  service.SetAppUpdaterRequester(rig.requester);
  service.SetPerformCompletedCallback([&](const AppUpdateCompleteInfo&) { rig.outcomes.emplace_back("done"); });
  service.StartUpdate();
  // The second request shows that the new run fetches the file itself and does not wait for the
  // first one's stalled transfer.
  ASSERT_TRUE(AwaitGets(path, 2));
  cdn.Release();
  EXPECT_EQ(rig.Outcome(), "done");
  EXPECT_THAT(rig.Stale(Revision2()), IsEmpty());
}

// Spoils three stored files in different ways: a plain-named resource deleted, a hash-named one
// overwritten, and a table deleted. Overwriting keeps the file in place, so the check has to look
// at content and not just at existence.
TEST_P(BothModesTest, TheMissingFileCheckRestoresBothKinds) {
  ASSERT_EQ(rig.Run(), "updated");
  RemoveFile(rig.Stored("cfg.json"));
  WriteFile(rig.Stored("ui/a_" + Md5Of("a2") + ".x"), "damaged");
  RemoveFile(rig.Stored("items_" + Md5Of("i2") + ".bytes"));
  rig.hints = {Hint::ENABLE_CHECK_MISSING_RES};
  rig.Boot();
  Manager::AppUpdaterSetStartDownloadMissingResCallback(
      [&](uint64_t size, uint64_t count) { rig.outcomes.push_back(Format("{0}B/{1}", size, count)); });
  Manager::AppUpdaterSetDownloadMissingResCompleteCallback([&] { rig.outcomes.push_back("restored"); });
  ASSERT_TRUE(rig.StepUntil(&Manager::AppUpdaterIsSucceed));
  // The size is that of the wanted files, 2 + 2 + 2 = 6 bytes, and not of the 7 bytes of "damaged"
  // on the disk. The version was right from the start, hence "current" after the repair.
  EXPECT_EQ(rig.Outcome(), "6B/3 restored current");
  EXPECT_THAT(rig.Stale(Revision2()), IsEmpty());
}

// The game swaps its download service for one of its own while files are in flight.
void RegisterAnotherService() {
  // Mode and service both change here, so a round that looked up either of them again in
  // mid-flight would end up on another service than the one holding its transfers.
  UpdaterRig::Manager::AppUpdaterSetDownloadMode(false);
  UpdaterRig::Manager::AppUpdaterSetDownloadService<AppUpdaterLib::Runtime::MTDownload::MTRemoteFileDownloadService>();
}

// Both files must be in flight before the swap, otherwise one of them could simply start on the
// new service and the test would show nothing.
TEST_F(UpdaterTest, ARoundKeepsTheSegmentedServiceItStartedOn) {
  const std::string paths[] = {Resource("ui/a.x", "a2"), Resource("cfg.json", "c2")};
  for (const std::string& path : paths) cdn.Script(path, {{Fault::Stall, 0}});
  rig.segmented = true;
  rig.Boot();
  ASSERT_TRUE(AwaitGets(paths[0]) && AwaitGets(paths[1]));
  RegisterAnotherService();
  cdn.Release();
  EXPECT_EQ(rig.Outcome(), "updated");
  EXPECT_THAT(rig.Stale(Revision2()), IsEmpty());
  // Every file of the round was recorded.
  EXPECT_EQ(rig.Run(), "current");
}

// The same swap during the repair of missing files. The update beforehand has already fetched both
// files once, so progress is measured as GETs above that baseline.
TEST_P(BothModesTest, TheMissingFileCheckKeepsTheServiceItStartedOn) {
  ASSERT_EQ(rig.Run(), "updated");
  const std::string paths[] = {Resource("ui/a.x", "a2"), Resource("cfg.json", "c2")};
  RemoveFile(rig.Stored("ui/a_" + Md5Of("a2") + ".x"));
  RemoveFile(rig.Stored("cfg.json"));
  for (const std::string& path : paths) cdn.Script(path, {{Fault::Stall, 0}});
  // Adds up the requests for the two files, because the test does not depend on which of them is
  // asked for first.
  const auto gets = [&] {
    return std::ranges::count(cdn.Requests(paths[0]), "GET", &FaultyServer::Request::method) +
           std::ranges::count(cdn.Requests(paths[1]), "GET", &FaultyServer::Request::method);
  };
  const auto before = gets();
  rig.hints = {Hint::ENABLE_CHECK_MISSING_RES};
  rig.Boot();
  Manager::AppUpdaterSetStartDownloadMissingResCallback(
      [&](uint64_t size, uint64_t count) { rig.outcomes.push_back(Format("{0}B/{1}", size, count)); });
  Manager::AppUpdaterSetDownloadMissingResCompleteCallback([&] { rig.outcomes.push_back("restored"); });
  ASSERT_TRUE(rig.StepUntil([&] { return gets() > before; }));
  RegisterAnotherService();
  // One file after the other, or both at once.
  cdn.Release();
  // If the files go one by one, the second is requested after the first release and stalls in its
  // turn, so it needs the second release. If both were waiting already, the condition holds at
  // once.
  ASSERT_TRUE(rig.StepUntil([&] { return gets() > before + 1; }));
  cdn.Release();
  ASSERT_TRUE(rig.StepUntil(&Manager::AppUpdaterIsSucceed));
  EXPECT_EQ(rig.Outcome(), "4B/2 restored current");
  EXPECT_THAT(rig.Stale(Revision2()), IsEmpty());
}

// A repair needs the remote manifest of a kind, resources or tables, just when a stored file of
// that kind is gone. The test counts manifest requests of both kinds around each run to see that
// the other kind is left alone.
TEST_P(BothModesTest, TheMissingFileCheckAsksOnlyForTheKindsWithFilesGone) {
  ASSERT_EQ(rig.Run(), "updated");
  const std::string items = rig.Stored("items_" + Md5Of("i2") + ".bytes");
  const auto manifestRequests = [&](const char* kind) {
    return std::ranges::count_if(cdn.Requests(), [&](const auto& r) { return r.path.starts_with(kind); });
  };
  // Each case pairs the damage done after a good update with the outcome expected of the next run.
  // The last case leaves a damaged resource behind, so it has to stay last.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[] {}, "current"},
      {[&] { RemoveFile(items); }, "2B/1 restored current"},
      // Without a stored manifest of engine resources, a damaged one of them goes unnoticed.
      {[&] {
         RemoveFile(items);
         RemoveFile(rig.Stored("res_android.json"));
         WriteFile(rig.Stored("ui/a_" + Md5Of("a2") + ".x"), "damaged");
       },
       "2B/1 restored current"},
  };
  rig.hints = {Hint::ENABLE_CHECK_MISSING_RES};
  for (const auto& [spoil, outcome] : cases) {
    SCOPED_TRACE(outcome);
    spoil();
    // Both counts are taken after the damage and before the boot, so the differences below cover
    // this case's run alone.
    const auto resourceManifests = manifestRequests("/version_list/res_android.json");
    const auto tableManifests = manifestRequests("/version_list/res_data.json");
    rig.Boot();
    Manager::AppUpdaterSetStartDownloadMissingResCallback(
        [&](uint64_t size, uint64_t count) { rig.outcomes.push_back(Format("{0}B/{1}", size, count)); });
    Manager::AppUpdaterSetDownloadMissingResCompleteCallback([&] { rig.outcomes.push_back("restored"); });
    ASSERT_TRUE(rig.StepUntil(&Manager::AppUpdaterIsSucceed));
    EXPECT_EQ(rig.Outcome(), outcome);
    EXPECT_EQ(manifestRequests("/version_list/res_android.json"), resourceManifests);
    // The comparison is between pointers, not texts: it holds for the first case because the
    // outcome is that case's own pointer. There, with nothing gone, no table manifest is
    // requested; in the two others exactly one is.
    EXPECT_EQ(manifestRequests("/version_list/res_data.json") - tableManifests, outcome == cases[0].second ? 0 : 1);
    EXPECT_EQ(ReadTextFile(items), "i2");
  }
}

// The file is gone from the disk and can no longer be fetched, so the repair cannot succeed. The
// run must end in error 17 and carry the address and the server's answer in its text, not the bare
// code.
TEST_P(BothModesTest, AFileThatTheMissingFileCheckCannotFetchFailsTheRunNamingWhy) {
  ASSERT_EQ(rig.Run(), "updated");
  RemoveFile(rig.Stored("cfg.json"));
  RemoveFile(oss.Root() + Resource("cfg.json", "c2"));
  rig.hints = {Hint::ENABLE_CHECK_MISSING_RES};
  rig.Boot();
  std::string shown;
  Manager::AppUpdaterSetErrorCallback([&](auto code, const std::string& desc) {
    shown = Format("{0} {1}", int(code), desc);
    rig.outcomes.push_back("error");
  });
  EXPECT_EQ(rig.Outcome(), "error");
  EXPECT_THAT(shown, testing::StartsWith("17 Download file that from remote file server failure! ("));
  // The missing file's address, once, with the server's answer.
  const std::string address = ReplaceAll(Resource("cfg.json", "c2"), "#", "%23");
  EXPECT_THAT(shown, testing::HasSubstr(address + ": HTTP 404"));
  // The first and the last place found are the same only if the address occurs once.
  EXPECT_EQ(shown.find(address), shown.rfind(address)) << shown;
}

// The game's judge receives two actions, one to go on and one to stop, and may call them in any
// order or repeatedly. Going twice must not download twice, and going after a stop must have no
// effect.
TEST_P(BothModesTest, TheJudgesDownloadActionCountsOnceAndNotAfterAStop) {
  // Counts GETs for the resources of the second release. Tables are not in the count, which is why
  // a full update gives 3 and not 4.
  const auto fileGets = [&] {
    size_t count = 0;
    for (const auto& [name, content] : Revision2().resources) {
      count += std::ranges::count(cdn.Requests(Resource(name, content)), "GET", &FaultyServer::Request::method);
    }
    return count;
  };
  using Judge = std::function<void(Action, Action)>;
  // What a case fetches of the three changed files; a stop that came first fetches nothing.
  const std::tuple<Judge, const char*, std::optional<size_t>> cases[] = {
      {[](Action go, Action) {
         go();
         go();
       },
       "updated", 3},
      {[](Action go, Action stop) {
         stop();
         go();
       },
       "21", 0},
      {[](Action go, Action stop) {
         // Transfers may or may not have reached the server before the stop, so the number of
         // fetches is left open and just the outcome and the version are checked.
         go();
         stop();
       },
       "21", std::nullopt},
  };
  for (const auto& [judge, outcome, fetches] : cases) {
    Reinstall();
    // The server keeps its records from case to case, so each one is measured from its own start.
    const size_t before = fileGets();
    rig.Boot();
    Manager::AppUpdaterBindEnableDownloadJudger([judge](uint64_t, Action go, Action stop) { judge(go, stop); });
    EXPECT_EQ(rig.Outcome(), outcome);
    EXPECT_EQ(rig.StoredVersion(), std::string_view(outcome) == "updated" ? "1.0.2" : "1.0.1");
    if (fetches) {
      EXPECT_EQ(fileGets() - before, *fetches) << outcome;
    }
  }
}

// Both server addresses lead to the faulty server, so falling back to the object storage meets the
// same endless body. The 64 scripted faults are meant to outlast the retries, so that no attempt
// gets a good answer.
TEST_P(BothModesTest, AnEndlessBodyFailsEveryAttemptWithoutFillingTheDisk) {
  rig.servers.ossUrl = cdn.Url();
  // An error's page is not stored, but one without end would hold each attempt for as long as it lasts.
  for (const Fault& fault : {Fault{Fault::Endless}, Fault{Fault::EndlessError, 500}}) {
    SCOPED_TRACE(fault.kind);
    Reinstall();
    cdn.Script(Resource("ui/a.x", "a2"), std::vector<Fault>(64, fault));
    EXPECT_EQ(rig.Run(), "17");
    EXPECT_EQ(rig.StoredVersion(), "1.0.1");
    // Each attempt gives up within the few megabytes that are buffered; one that read on would take all that the
    // server sends.
    EXPECT_LT(cdn.MostEndlessBytes(), 24u << 20);
    // Looks for what the failed attempts left behind. Folders count as 0, and no regular file may
    // exceed 1000 bytes, so a partly written endless body would show up here.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rig.Stored(""))) {
      EXPECT_LE(entry.is_regular_file() ? entry.file_size() : 0, 1000u) << entry.path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Downloaders, BothModesTest, testing::Bool());

// Spoils one thing at a time in an otherwise good version answer. Each case must end in its own
// outcome with version 1.0.1 still stored, and with maintenance and forced update both set,
// maintenance wins. Among the revisions, "0" lies below the installed 1 and gives 11, as a missing
// one does, while "", "+7" and "10000" give 12.
TEST_F(UpdaterTest, BadVersionAnswersGiveTheirCodesAndChangeNothing) {
  using Answer = std::optional<GetVersionResponseInfo>;
  const std::pair<std::function<void(Answer&)>, const char*> cases[] = {
      {[](Answer& a) { a.reset(); }, "8"},
      {[](Answer& a) { a->maintenance = a->forceUpdate = true; }, "maintenance"},
      {[](Answer& a) { a->forceUpdate = true; }, "force"},
      {[](Answer& a) { a->wendrilId = "nowhere"; }, "7"},
      {[](Answer& a) { a->update_detail.reset(); }, "9"},
      {[](Answer& a) { a->update_detail->DataVersion = "x/../../f"; }, "9"},
      {[](Answer& a) { a->update_detail->ResVersion = std::string("a\0b", 3); }, "10"},
      {[](Answer& a) { a->update_detail->ResVersionNum = "0"; }, "11"},
      {[](Answer& a) { a->update_detail->ResVersionNum.reset(); }, "11"},
      {[](Answer& a) { a->update_detail->ResVersionNum = ""; }, "12"},
      {[](Answer& a) { a->update_detail->ResVersionNum = "+7"; }, "12"},
      {[](Answer& a) { a->update_detail->ResVersionNum = "10000"; }, "12"},
      {[](Answer& a) { a->update_detail->ResVersion = Md5Of("another manifest"); }, "13"},
  };
  for (const auto& [spoil, outcome] : cases) {
    // Offering the release again renews the answer, so that the damage of one case does not carry
    // over into the next.
    rig.Offer(Revision2());
    spoil(rig.requester->answer);
    EXPECT_EQ(rig.Run(), outcome);
    EXPECT_EQ(rig.StoredVersion(), "1.0.1");
  }
  // After all the cases the persistent folder still has one entry, the updater's own root. A
  // version such as "x/../../f" used as a file name would have put something beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.app.PersistentFolder()), {}), 1);
}

// Overwrites a single file per case: one from the package, one already stored, or the remote
// configuration. The code tells them apart, so an empty res_android.json gives 15 when stored and
// 22 when built in.
TEST_F(UpdaterTest, BadFilesGiveTheirCodes) {
  const std::string config = oss.Root() + "/entry/test-wendril.json";
  const auto servers = [](const char* list) { return Format(R"({{"_meta_auto_gen_": {{}}, "servers": {0}}})", list); };
  const std::tuple<std::string, std::string, const char*> cases[] = {
      {rig.BuiltIn("app_info.x"), "", "1"},
      {rig.BuiltIn("app_info.x"), R"({"version": "1..2"})", "2"},
      {rig.Stored("app_info.x"), R"({"version": "1.0"})", "3"},
      {rig.Stored("app_info.x"), R"({"version": "1.1.0"})", "19"},
      {config, "\xff", "4"},
      {config, "<html>", "5"},
      {config, servers("{}"), "5"},
      {config, servers(R"([{"version_min": "x"}])"), "5"},
      {config, servers(R"([{"version_min": "1.0.0", "version_max": "1.0.1"}, {"version_min": "1.0.2"}])"), "force"},
      {rig.Stored("res_android.json"), "", "15"},
      {rig.BuiltIn("res_android.json"), "", "22"},
      {rig.BuiltIn("res_data.json"), "", "23"},
      // Copied as it is, it fails once read as the stored one.
      {rig.BuiltIn("res_data.json"), "{", "15"},
  };
  for (const auto& [path, content, outcome] : cases) {
    // A fresh installation undoes the previous case. Without it the built-in app_info.x with
    // version "1..2" would still be there for the cases that spoil the stored one.
    Reinstall();
    WriteFile(path, content);
    EXPECT_EQ(rig.Run(), outcome) << path << ": " << content;
  }
}

// The manifest lists a file one level above the updater's root, where a file of the same name
// already lies. The run must end with 16 and leave that file's content as it was.
TEST_F(UpdaterTest, AHostileManifestReachesNothingOutsideTheRoot) {
  const std::string victim = rig.app.PersistentFolder() + "/victim.json";
  WriteFile(victim, "mine");
  // The entry points to a file that the servers do have, so the path is the one thing wrong with
  // it and a failed download cannot explain the outcome.
  const std::string manifest = Format(R"({{"cdn_address": "{0}", "file_list": {{"../victim.json": "{1}"}}}})",
                                      cdn.Url(), RemoteName("resource", "cfg.json", "c2"));
  cdn.Put("/evil", manifest);
  rig.Detail().ResManifestCDNAddress = cdn.Url("/evil");
  // The version has to be the manifest's own hash, or the run would end with 13 before reading the
  // entry.
  rig.Detail().ResVersion = Md5Of(manifest);
  EXPECT_EQ(rig.Run(), "16");
  EXPECT_EQ(ReadTextFile(victim), "mine");
  // The state whose step failed names itself.
  EXPECT_THAT(rig.app.Lines(Host::Console::Kind::Error),
              testing::Contains(testing::HasSubstr("[AppUpdateDataResState] Error stackTrace : ")));
}

// A release may not list the updater's own manifests or its cache folder among its resources. The
// whole stored tree is compared before and after, by path and content, so a file that was added,
// removed or changed would be noticed.
TEST_F(UpdaterTest, AnEntryOnTheUpdatersOwnFilesIsRefusedBeforeAnyWriteAndTheInstallKeepsWorking) {
  ASSERT_EQ(rig.Run(), "updated");
  const auto stored = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rig.Stored(""))) {
      if (entry.is_regular_file()) files[entry.path()] = ReadTextFile(entry.path());
    }
    return files;
  };
  const auto installed = stored();
  for (const char* own : {"res_data.json", "res_android.json", "g_caches/a.json"}) {
    Release hostile = Revision3();
    hostile.resources[own] = "PK\x03\x04 a zip file";
    rig.Offer(hostile);
    EXPECT_EQ(rig.Run(), "16") << own;
    EXPECT_EQ(stored(), installed) << own;
  }
  // A proper release with the same revision must still install, which shows that the refused ones
  // left nothing behind that blocks it.
  rig.Offer(Revision3());
  EXPECT_EQ(rig.Run(), "updated");
  EXPECT_THAT(rig.Stale(Revision3()), IsEmpty());
}

// Both answers arrive without a transfer error but are useless: one is not JSON, and the other
// does not have the hash that ResVersion asks for. The updater must therefore judge the content
// before it settles for the CDN's answer.
TEST_F(UpdaterTest, BadAnswersOfTheCdnAreAskedAgainOfTheObjectStorage) {
  cdn.Put("/entry/test-wendril.json", "<html>");
  cdn.Put("/version_list/res_android.json#" + rig.Detail().ResVersion, "{}");
  EXPECT_EQ(rig.Run(), "updated");
  EXPECT_THAT(rig.Stale(Revision2()), IsEmpty());
}

// The version answer names the configuration "w2", so the updater has to fetch that one and ask
// for the version again with it. A file whose own id is "w3" gives 7, and one without servers
// gives 8. The case that succeeds comes last, since it changes the installed version.
TEST_F(UpdaterTest, FetchesTheConfigurationThatTheAnswerNames) {
  rig.requester->answer->wendrilId = "w2";
  const std::pair<const char*, const char*> cases[] = {
      {"{", "5"},
      {R"({"_meta_auto_gen_": {"id": "w3"}, "servers": []})", "7"},
      {R"({"_meta_auto_gen_": {"id": "w2"}, "servers": []})", "8"},
      {R"({"_meta_auto_gen_": {"id": "w2"}, "servers": [{}], "update_info": {"url_package": "https://a/b"}})",
       "updated"}};
  for (const auto& [config, outcome] : cases) {
    cdn.Put("/entry/test-wendril.json_w2", config);
    EXPECT_EQ(rig.Run(), outcome);
  }
  EXPECT_EQ(rig.requester->asked.back(), "1.0.1 w2 test CDN");
  EXPECT_THAT(cdn.Requests("/entry/test-wendril.json_w2").back().query, testing::MatchesRegex("v=[0-9]+&t=[0-9]+"));
  std::string opened;
  Host::Platform::SetAddressOpener([&](const std::string& address) { opened = address; });
  Manager::OpenAppStore();
  EXPECT_EQ(opened, "https://a/b");
}

// Giving up on the CDN moves the general configuration to the object storage, yet the one named by
// the answer exists on the CDN alone. It must be asked there once more, exactly once, for the run
// to succeed.
TEST_F(UpdaterTest, TheConfigurationThatTheAnswerNamesComesFromTheCdnEvenOnceItWasGivenUpOn) {
  rig.requester->answer->wendrilId = "w2";
  cdn.Script("/entry/test-wendril.json", std::vector<Fault>(3, {Fault::Silence}));
  cdn.Put("/entry/test-wendril.json_w2", R"({"_meta_auto_gen_": {"id": "w2"}, "servers": [{}]})");
  rig.Boot();
  // The rig's clock otherwise skips waits. At normal scale the silent attempts last until the loop
  // below steps 30 seconds at a time.
  Host::FrameTime::SetScale(1);
  // Two silent attempts of half a minute each give the CDN up, and the object storage has no configuration by id.
  for (const int attempt : {1, 2}) {
    ASSERT_TRUE(AwaitGets("/entry/test-wendril.json", attempt));
    rig.app.Step(30);
  }
  EXPECT_EQ(rig.Outcome(), "updated");
  EXPECT_TRUE(rig.app.Logged(Format("The CDN {0} has been given up on", cdn.Url())));
  EXPECT_EQ(rig.requester->asked.back(), "1.0.1 w2 test CDN");
  EXPECT_EQ(cdn.Requests("/entry/test-wendril.json_w2").size(), 1u);
  cdn.Release();
}

// Three runs with the legacy hint, where the configuration lies at the top of the server. The
// answer's manifest addresses are emptied for the second run, so the manifests must come from the
// configured servers.
TEST_F(UpdaterTest, TheLegacySystemUsesFlatManifestsAndTheConfiguredServers) {
  rig.servers.flatManifests = true;
  rig.hints = {Hint::ENABLE_LEGACY_VERSION_SYSTEM};
  Reinstall();
  cdn.Put("/test-wendril.json", R"({"_meta_auto_gen_": {"id": "w1"}, "servers": [{"maintenance": true}]})");
  EXPECT_EQ(rig.Run(), "8");

  rig.requester->answer->wendrilId = "w1";
  rig.requester->answer->url = "http://host/wendril";
  rig.Detail().ResManifestCDNAddress = rig.Detail().ResManifestOSSAddress = "";
  EXPECT_EQ(rig.Run(), "updated");
  EXPECT_THAT(rig.Stale(Revision2()), IsEmpty());
  EXPECT_EQ(Manager::AppUpdaterGetServerUrl(), "http://host");

  // With no version answer at all, the outcome comes from the configuration, whose single server
  // is marked as under maintenance. Without the legacy hint the same missing answer gives 8.
  rig.requester->answer.reset();
  EXPECT_EQ(rig.Run(), "maintenance");
}

// Restarts the run while it waits for the configuration, then for the version answer, then for the
// judge, and hands in the outdated replies afterwards. None of them may steer the run that is
// current by then.
TEST_F(UpdaterTest, ARestartIgnoresWhatTheEarlierRunWaitedFor) {
  cdn.Script("/entry/test-wendril.json", {{Fault::Silence}});
  rig.requester->silent = true;
  rig.Boot();
  std::vector<std::pair<Action, Action>> verdicts;
  Manager::AppUpdaterBindEnableDownloadJudger(
      [&](uint64_t, Action go, Action stop) { verdicts.emplace_back(go, stop); });
  ASSERT_TRUE(AwaitGets("/entry/test-wendril.json"));
  Manager::AppUpdaterStartUpdateAgain();
  ASSERT_TRUE(rig.StepUntil([&] { return rig.requester->asked.size() == 1; }));
  const auto lateAnswer = rig.requester->pending;
  Manager::AppUpdaterStartUpdateAgain();
  ASSERT_TRUE(rig.StepUntil([&] { return rig.requester->asked.size() == 2; }));
  // An empty answer would end a run with 8, so a reply that still counted would show in the
  // outcome.
  lateAnswer(std::nullopt);
  rig.requester->silent = false;
  ASSERT_TRUE(rig.StepUntil([&] { return verdicts.size() == 1; }));
  Manager::AppUpdaterStartUpdateAgain();
  ASSERT_TRUE(rig.StepUntil([&] { return verdicts.size() == 2; }));
  // The stop belongs to the abandoned run and must do nothing. The go that follows belongs to the
  // current one, which then gets as far as its next round and asks the judge a third time.
  // Stopping there gives 21.
  verdicts[0].second();
  verdicts[1].first();
  ASSERT_TRUE(rig.StepUntil([&] { return verdicts.size() == 3; }));
  verdicts[2].second();
  EXPECT_EQ(rig.Outcome(), "21");
}

// Callbacks call back into the updater while it is still in the middle of a step: they replace
// themselves, restart the run, throw, or dispose of the service that called them.
TEST_F(UpdaterTest, AnyCallbackMayRestartOrDisposeOfTheRun) {
  rig.Boot();
  Manager::AppUpdaterSetGetWendrilContentCallback([](const std::string&) {
    // The callback removes itself before restarting, since the new run would otherwise call it and
    // be restarted again without end.
    Manager::AppUpdaterSetGetWendrilContentCallback(nullptr);
    Manager::AppUpdaterStartUpdateAgain();
  });
  Manager::AppUpdaterSetOnTargetVersionObtainCallback([](const std::string& version) {
    EXPECT_EQ(version, "1.0.2");
    // On the restarted run this replacement throws, and the update must still finish: an error of
    // the game's own does not count as one of the updater's.
    Manager::AppUpdaterSetOnTargetVersionObtainCallback([](const std::string&) { throw Error("the game's own"); });
    Manager::ManualStartAppUpdate();
  });
  EXPECT_EQ(rig.Outcome(), "updated");
  EXPECT_THAT(rig.Stale(Revision2()), IsEmpty());

  Manager::AppUpdaterSetOnTargetVersionObtainCallback([&](const std::string&) {
    Manager::AppUpdaterDisposeAppUpdaterService();
    rig.Init();
  });
  Manager::AppUpdaterStartUpdateAgain();
  EXPECT_EQ(rig.Outcome(), "current");
}

// Remote manifests are cached under names that carry their version after an escaped "#". After
// each of three updates the cache must hold exactly the two that the stored app info names, one
// for resources and one for tables, with those of earlier releases gone.
TEST_F(UpdaterTest, OnlyTheInstalledReleasesRemoteManifestsStayCached) {
  const auto cachedManifests = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(rig.Stored(""))) {
      const std::string name = entry.path().filename().string();
      if (name.find("%23") != name.npos) names.insert(name);
    }
    return names;
  };
  const auto installedManifests = [&] {
    const auto info = AppVersionManager::LoadLocalAppInfo().value();
    return std::set<std::string>{"res_data.json%23" + info.dataResVersion,
                                 "res_resource.json%23" + info.morvaDataResVersion};
  };
  Release release = Revision2();
  for (int revision = 2; revision <= 4; ++revision) {
    SCOPED_TRACE(revision);
    release.revision = revision;
    release.resources["ui/a.x"] = Format("a{0}", revision);
    release.tables["items.bytes"] = Format("i{0}", revision);
    rig.Offer(release);
    ASSERT_EQ(rig.Run(), "updated");
    EXPECT_EQ(cachedManifests(), installedManifests());
  }
  // A run that is told the installed release again still finds it current.
  EXPECT_EQ(rig.Run(), "current");
  EXPECT_EQ(cachedManifests(), installedManifests());
  EXPECT_THAT(rig.Stale(release), testing::IsEmpty());
}

// Losing focus saves the list of finished files while one transfer is still open. The version must
// stay at 1.0.1, because a version is recorded once the files it stands for are there.
TEST_F(UpdaterTest, LosingFocusRecordsFinishedFilesButNotTheVersion) {
  cdn.Script(Resource("ui/a.x", "a2"), {{Fault::Silence}});
  rig.Boot();
  ASSERT_TRUE(AwaitGets(Resource("ui/a.x", "a2")));
  // The first save fails on a full disk. The second loss of focus must then write the record after
  // all, so a failed save may not be forgotten as if it were done.
  SetFileSeam([](auto, const auto&) { return ENOSPC; });
  rig.app.App().SetFocused(false);
  SetFileSeam({});
  rig.app.App().SetFocused(true);
  rig.app.App().SetFocused(false);
  EXPECT_THAT(ReadTextFile(rig.Stored("res_android.json")), testing::HasSubstr(Md5Of("c2")));
  EXPECT_EQ(rig.StoredVersion(), "1.0.1");
  cdn.Release();
  EXPECT_EQ(rig.Outcome(), "updated");
}

// The provider claims 1000 available but also 91 busy out of 100. The run stops with 18, so the
// free space that counts is 100 - 91 = 9 and not the first figure.
TEST_F(UpdaterTest, AFullDeviceStopsTheRoundBeforeAnyDownload) {
  struct NineFree : IStorageInfoProvider {
    int GetAvailableDiskSpace() override { return 1000; }
    int GetTotalDiskSpace() override { return 100; }
    int GetBusyDiskSpace() override { return 91; }
  };
  rig.Boot();
  Manager::AppUpdaterSetStorageInfoProvider(std::make_shared<NineFree>());
  EXPECT_EQ(rig.Outcome(), "18");
}

// With the filter hint, tables in language folders are fetched just for the chosen languages.
// "language.bytes" begins with the same letters but lies in no such folder, so it is fetched
// regardless.
TEST_F(UpdaterTest, OnlyTheChosenLanguagesAreFetched) {
  Release release = Revision2();
  for (const char* name : {"lang/en/a", "lang/de/a", "lang/fr/a", "language.bytes"}) release.tables[name] = name;
  rig.Offer(release);
  rig.hints = {Hint::ENABLE_TABLE_LANDATA_FLITER_UPDATE};
  rig.Boot();
  Manager::SetConfigLanDataDownLoadFolderName("en", true);
  EXPECT_EQ(rig.Outcome(), "updated");
  EXPECT_THAT(rig.Stale(release), ElementsAre("lang/de/a", "lang/fr/a"));

  // With false the language is added to the earlier choice, and with true it would replace it. The
  // release is already installed, so the run reports "current" although it still fetches the
  // French table.
  Manager::SetConfigLanDataDownLoadFolderName("fr", false);
  Manager::AppUpdaterStartUpdateAgain();
  EXPECT_EQ(rig.Outcome(), "current");
  EXPECT_THAT(rig.Stale(release), ElementsAre("lang/de/a"));
}

// Before initialisation these two calls throw an error that names the method used, while setting
// the download mode is accepted. After it, restarting or asking for the partial download before
// the first start gives a warning each and causes no request and no stored file.
TEST_F(UpdaterTest, TheFacadeNeedsInitAndItsTemplate) {
  EXPECT_THAT([] { Manager::AppUpdaterGetAppInfoManifest(); },
              testing::ThrowsMessage<NullReferenceError>(
                  R"(Your want to use "AppUpdaterManager" that not initialized ! Call method :  )"
                  R"("AppUpdaterGetAppInfoManifest" .)"));
  EXPECT_THAT([] { Manager::SetCalcDiffLanConfigRootFolderName("lang"); },
              testing::ThrowsMessage<NullReferenceError>(testing::HasSubstr("SetCalcDiffLanConfigRootFolderName")));
  Manager::AppUpdaterSetDownloadMode(true);

  // A second Init makes nothing; a restart before the first start only warns.
  rig.hints = {Hint::MANUAL_PERFORM_APP_UPDATE};
  rig.Boot();
  Manager::Init();
  rig.app.StepFrames(3);
  EXPECT_EQ(Host::Scenes::FindComponents<AppUpdaterService>().size(), 1u);
  Manager::AppUpdaterStartUpdateAgain();
  Manager::AppUpdaterStartPartialResDownload();
  rig.app.StepFrames(3);
  EXPECT_THAT(rig.app.Lines(Host::Console::Kind::Warning),
              ElementsAre(testing::HasSubstr(R"(Please call mathod that name is "StartUpdate" , because)"),
                          testing::HasSubstr(R"(Please call mathod that name is "StartUpdate" , because)")));
  EXPECT_THAT(cdn.Requests(), IsEmpty());
  EXPECT_FALSE(FileExists(rig.Stored("app_info.x")));

  // The service must go first: while one exists, initialising does nothing and would not notice
  // that the template is missing.
  Manager::AppUpdaterDisposeAppUpdaterService();
  RemoveFile(rig.app.PackageFolder() + "/Assets/Resources/AppUpdater.pretil");
  EXPECT_THROW(Manager::Init(), FileNotFoundError);
}

// The package's settings tell the updater to skip its work. The run, and a later request for the
// partial download, must still report completion, because the game waits for that callback, but
// nothing may be stored.
TEST_F(UpdaterTest, ASkippedUpdaterCompletesWithoutWritingAndTheDebugViewShowsIt) {
  WriteFile(rig.app.PackageFolder() + "/Assets/Resources/appupdater.json", R"({"skipAppUpdater": true})");
  // The library's version line names the host's version, which an application's own must not mask.
  const std::string settings = rig.app.PackageFolder() + "/settings.json";
  WriteFile(settings, ReplaceAll(ReadTextFile(settings), R"("version": "1.0.0")", R"("version": "7.7.7")"));
  EXPECT_EQ(rig.Run(), "current");
  Manager::AppUpdaterStartPartialResDownload();
  EXPECT_EQ(rig.Outcome(), "current");
  EXPECT_FALSE(FileExists(rig.Stored("app_info.x")));

  const auto view = Host::Scenes::Find("AppUpdater")->AddComponent<AppUpdaterDebugView>();
  rig.app.Step();
  EXPECT_THAT(view->Items(), testing::Contains(testing::Field(&Host::DrawItem::text, "error : None")));
  EXPECT_THAT(view->Items(),
              testing::Contains(testing::Field(&Host::DrawItem::text, "组件版本 : 0.0.1-PreAlpha-1.0.0")));
  // A window of 0.8 of the screen each way, in its middle.
  const Host::Vec2 screen(Host::Screen::Size());
  // The first item is the window itself. On a screen 1000 wide it would be 800 wide and reach from
  // 100 to 900.
  EXPECT_EQ(view->Items().front().frame.size, 0.8f * screen);
  EXPECT_EQ(view->Items().front().frame.CentreOnScreen(), 0.5f * screen);
  EXPECT_EQ(view->Items()[2].text, "AppUpdater Debug Window");

  // Finds the close button by its label and clicks in its middle, as a player would, so the test
  // does not depend on the button's place in the window.
  const auto close = std::ranges::find(view->Items(), "关闭调试窗口", &Host::DrawItem::text);
  ASSERT_NE(close, view->Items().end());
  Host::Input::Click(close->frame.CentreOnScreen());
  rig.app.Step();
  rig.app.Step();
  EXPECT_THAT(view->Items(), testing::IsEmpty());
  // An object that carries no updater service gives the view nothing to show, so it switches
  // itself off.
  EXPECT_FALSE(Host::SceneObject::Create("Alone")->AddComponent<AppUpdaterDebugView>()->Enabled());
}

// The texts are compared literally, including the trailing space of the default and the unfilled
// "{platform}". Code 24 is a real outcome yet shares the default text with 0 and with values
// outside the list.
TEST(ErrorTypeHelperTest, GivesEachCodeItsTextAndEveryOtherValueTheDefault) {
  const std::string unknown = "Error ! Unknow appupdater error! ";
  const std::pair<int, std::string> cases[] = {{0, unknown},
                                               {1, "Load builtin appinfo.x failure!"},
                                               {11, "The revision that receive is small to local revision ."},
                                               {21, "User give up download"},
                                               {22, "Load builtin res_{platform}.json failure!"},
                                               {23, "Load builtin res_data.json failure"},
                                               {24, unknown},
                                               {25, unknown},
                                               {-1, unknown}};
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(ErrorTypeHelper::GetErrorString(static_cast<AppUpdaterErrorType>(code)), text) << code;
  }
}

// Works on the service and its owner directly, without servers. The calls before the first start
// must leave the context marked as a first run, and a folder name of blanks alone is refused.
TEST(UpdaterOwnerTest, CallsBeforeTheFirstStartOnlyWarnAndEachOutcomeSetsTheState) {
  TestApp app;
  LogToConsole();
  const auto service = Host::SceneObject::Create("AppUpdater")->AddComponent<AppUpdaterService>();
  service->StartUpdateAgain();
  service->StartDownloadPartialDataRes();
  EXPECT_EQ(std::ranges::count(app.Lines(Host::Console::Kind::Warning),
                               "[WARN][AppUpdaterService] Please call mathod that name is \"StartUpdate\" , because "
                               "the appupdater is not running yet!"),
            2);
  EXPECT_TRUE(service->Context().IsFirstRun);
  EXPECT_THROW(service->SetRetainedDataFolderName(" \t"), ArgumentError);

  using enum AppUpdaterFsmOwner::AppUpdaterState;
  AppUpdaterFsmOwner owner;
  std::vector<AppUpdaterErrorType> errors;
  owner.SetErrorCallback([&](AppUpdaterErrorType error, const std::string&) { errors.push_back(error); });
  // The order matters, because the cases share one owner. Obtaining the target version leaves it
  // idle, and the start of a repair leaves the maintenance state from the case before it.
  const std::pair<Action, AppUpdaterFsmOwner::AppUpdaterState> outcomes[] = {
      {[&] { owner.OnnTargetVersionObtainCallback("1.0.2"); }, Idle},
      {[&] { owner.OnErrorCallback(AppUpdaterErrorType::DownloadFileFailure, "x"); }, Error},
      {[&] { owner.OnMaintenanceCallBack(std::nullopt); }, Maintenance},
      {[&] { owner.OnStartDownloadMissingResCallback(1, 1); }, Maintenance},
      {[&] { owner.OnForceUpdateCallBack(std::nullopt); }, ForceUpdate},
      {[&] { owner.OnCompletedCallback({}); }, Done}};
  for (const auto& [outcome, state] : outcomes) {
    outcome();
    EXPECT_EQ(owner.State, state);
  }
  EXPECT_THAT(errors, ElementsAre(AppUpdaterErrorType::DownloadFileFailure));

  owner.SetConfigLanDataDownLoadFolderName("de", false);
  // With true the new list replaces the earlier "de". The text is split at its commas, and the
  // empty part between two of them is kept as an entry.
  owner.SetConfigLanDataDownLoadFolderName("en,,fr", true);
  EXPECT_THAT(owner.CalcDiffLanConfigFolderNameList, ElementsAre("en", "", "fr"));
  EXPECT_THAT([] { AppUpdaterFsmOwner::GetResManifestParserByType(UpdateResourceType::UnKnow); },
              testing::ThrowsMessage<ArgumentError>(testing::StrEq("UpdateResourceType : UnKnow")));
}

// The map tells under which local name a resource is stored. An intact map is taken as it is, even
// when empty, while an unreadable one is worked out again from the two manifests, in memory alone.
TEST(UpdaterOwnerTest, ARoundKeepsAnEmptyStoredMapAndRepairsADamagedOneWithoutWritingIt) {
  TestApp app;
  AppUpdaterContext context;
  context.BuiltInResManifest = VersionManifestParser::ParseLegacyManifest(R"({"a": "a#1#1"})");
  context.LocalResManifest = VersionManifestParser::ParseLegacyManifest(R"({"a": "a#1#2"})");
  EXPECT_TRUE(context.LoadUpdateResMap().ResMap.empty());
  const std::string file = AssetsFileSystem::GetWritePath("update_res_map.x");
  // The stored manifest has "2" for "a" where the package has "1", so a rebuilt map gives "a_2".
  // The intact "{}" gives no name despite that difference, and "a_9" is kept although neither
  // manifest mentions it.
  for (const auto& [stored, mapped] : {std::pair{"{}", ""}, {"{\"a\"", "a_2"}, {"{\"a\": \"a_9\"}", "a_9"}}) {
    WriteFile(file, stored);
    EXPECT_EQ(context.LoadUpdateResMap().GetResLocalFileName("a"), mapped) << stored;
    // Waits for queued saves, so that a repaired map on its way to the disk would be there before
    // the file is read.
    PendingSaves::Finish();
    EXPECT_EQ(ReadTextFile(file), stored);
  }
}

}  // namespace
