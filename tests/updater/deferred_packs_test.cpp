/*
 * Checks resources that a filter file assigns to packs: an update leaves them out, and
 * AppPartialResManager fetches them on request. The fixture offers a release with two such packs,
 * a test runs the ordinary round through rig, and then starts packs by name or all together. The
 * stored version stays at the old one until the ordinary round has succeeded and the last pack has
 * arrived, which the tests probe with stalls, failures and later revisions. Tests at the end cover
 * which filter applies, the built-in one or the remote one, and the order of the completion
 * callbacks.
 */
#include <cmath>

#include "updater/app_partial_res_manager.h"
#include "updater_fixture.h"

namespace {

using namespace Tessaroc;
using namespace Testing;
using namespace Testing::Updater;
using testing::ElementsAre;
using testing::IsEmpty;

// In the filter the text after the # is the name by which a pack is requested: "3#voice" puts
// voice.x into the pack "voice".
class DeferredPacksTest : public BothModesTest {
 protected:
  DeferredPacksTest() {
    // Together with the 5 bytes of movie.x this makes a batch of 1,541 bytes, on which the sizes
    // and percentages below rest.
    release.resources["voice.x"] = Noise(1536);
    release.resources["movie.x"] = "movie";
    release.resources["resfilter_android.x"] = R"({"voice.x": "3#voice", "movie.x": "4#movie"})";
    rig.hints = {Hint::ENABLE_PARTIAL_DOWNLOAD};
    rig.Offer(release);
  }

  static AppPartialResManager& Packs() { return AppPartialResManager::Instance(); }
  // Joins the response code and its text without a separator. The callback writes to a local
  // variable, so it has to run before CheckPartialResIsNeedDown returns.
  static std::string Check(std::string_view names) {
    std::string text;
    Packs().CheckPartialResIsNeedDown(
        names, [&](const CheckResponse& response) { text = Format("{0}{1}", response.errCode, response.tips); });
    return text;
  }
  bool AwaitAllPacks() { return rig.StepUntil(&Manager::IsAllPartialFileUpdateFinish); }

  Release release = Revision2();
};

TEST_P(DeferredPacksTest, TheVersionMovesOnlyAfterTheLastByte) {
  // The table round's addresses must not become those of the packs.
  const std::string tables = R"({"cdn_address": "http://127.0.0.1:1", "file_list": {}})";
  cdn.Put("/tables", tables);
  rig.Detail().DataManifestCDNAddress = cdn.Url("/tables");
  rig.Detail().DataVersion = Md5Of(tables);
  // The manifest above lists no files, so the expected release must not contain tables either.
  release.tables.clear();
  ASSERT_EQ(rig.Run(), "updated");
  Manager::AppUpdaterStartUpdateAgain();
  ASSERT_EQ(rig.Outcome(), "updated");
  EXPECT_THAT(rig.Stale(release), ElementsAre("movie.x", "voice.x"));
  // This is code 1 followed by "1.50KB": voice.x has 1,536 bytes, and 1,536 / 1,024 is 1.50. The
  // unknown name adds nothing.
  EXPECT_EQ(Check("voice,unknown"), "11.50KB");

  std::vector<CheckResponseErrorCode> heard;
  Packs().SetResponseAction([&](const CheckResponse& response) { heard.push_back(response.errCode); });
  // The server stops after 4 of the 5 bytes, which holds the batch at 1,536 + 4 = 1,540 bytes, one
  // short of complete.
  cdn.Script(Resource("movie.x", "movie"), {{Fault::Stall, 4}});
  Packs().StartDownPartialRes("voice,movie");
  EXPECT_EQ(Check("movie"), "2");
  ASSERT_TRUE(rig.StepUntil([&] { return Packs().TotalCurrentDownloadSize() == 1540; }));
  // 1,540 / 1,541 is 0.99935, shown with two decimals.
  EXPECT_EQ(Packs().ProgressStr(), "99.94%");
  Packs().ProgressData().CurrentDownloadSize += 1541 * 100 - 1540;  // A hundred times the batch, which is 1541 bytes.
  // The size is now 154,100 of 1,541 bytes. The text is neither capped at 100% nor free of
  // thousands separators.
  EXPECT_EQ(Packs().ProgressStr(), "10,000.00%");
  EXPECT_EQ(rig.StoredVersion(), "1.0.1");

  cdn.Release();
  ASSERT_TRUE(AwaitAllPacks());
  EXPECT_THAT(rig.Stale(release), IsEmpty());
  EXPECT_EQ(rig.StoredVersion(), "1.0.2");
  // One batch reports its start and its end once each, however many packs it has; the answer to
  // Check in between went to that call's own callback.
  EXPECT_THAT(heard, ElementsAre(CheckResponseErrorCode::STARTDOWNLOAD, CheckResponseErrorCode::DOWNLOADFINISH));

  // With the batch over there is no progress, and the record, taken once, outlives the service.
  Manager::AppUpdaterDisposeAppUpdaterService();
  // Progress without a batch is not a number, so callers need isnan; every ordered comparison with
  // it is false.
  EXPECT_TRUE(std::isnan(Packs().Progress()));
}

TEST_P(DeferredPacksTest, AFailedPackStaysPendingUntilItsOwnRetry) {
  const std::string file = oss.Root() + Resource("movie.x", "movie");
  ASSERT_EQ(rig.Run(), "updated");
  // The file disappears after the ordinary round, so only the pack's own download can fail on it.
  RemoveFile(file);
  Packs().StartDownPartialRes("movie");
  EXPECT_EQ(rig.Outcome(), "17");
  Manager::AppUpdaterStartUpdateAgain();
  // The ordinary round succeeds while the pack's file is still gone, so it does not wait for the
  // pack, and the check after it shows the pack as pending.
  EXPECT_EQ(rig.Outcome(), "updated");
  EXPECT_EQ(Check("movie"), "2");

  WriteFile(file, "movie");
  Packs().Clear();
  Packs().StartAllDownPartialRes();
  ASSERT_TRUE(AwaitAllPacks());
  EXPECT_THAT(rig.Stale(release), IsEmpty());
  EXPECT_EQ(rig.StoredVersion(), "1.0.2");
}

TEST_P(DeferredPacksTest, PacksMayStartFromTheCompletionCallbackAndRestoreMissingFiles) {
  rig.hints.push_back(Hint::ENABLE_CHECK_MISSING_RES);
  rig.Boot();
  Manager::AppUpdaterSetPerformCompletedCallback([&](const auto&) {
    // The callback unsets itself first, so the completion of what it starts cannot enter it again.
    Manager::AppUpdaterSetPerformCompletedCallback(nullptr);
    RemoveFile(rig.Stored("cfg.json"));
    Packs().StartAllDownPartialRes();
  });
  // The two finished files are voice.x and movie.x. The deleted cfg.json is not counted, but the
  // check for stale files covers it.
  ASSERT_TRUE(rig.StepUntil([&] { return Packs().DownloadFinishPartialFileDescDics().size() == 2; }));
  EXPECT_THAT(rig.Stale(release), IsEmpty());
  EXPECT_EQ(rig.StoredVersion(), "1.0.2");
}

TEST_P(DeferredPacksTest, PacksOfAFailedRoundDoNotMoveTheVersion) {
  rig.Boot();
  // Calling the second action refuses the download, which ends the round with 21 before its
  // ordinary files are there.
  Manager::AppUpdaterBindEnableDownloadJudger([](uint64_t, Action, Action stop) { stop(); });
  ASSERT_EQ(rig.Outcome(), "21");
  Packs().StartAllDownPartialRes();
  ASSERT_TRUE(AwaitAllPacks());
  // All packs have arrived, yet the ordinary files of the revision have not, so the version must
  // stay.
  EXPECT_EQ(rig.StoredVersion(), "1.0.1");
  EXPECT_EQ(rig.Run(), "updated");
  EXPECT_THAT(rig.Stale(release), IsEmpty());
}

TEST_P(DeferredPacksTest, APendingPackDoesNotBringBackWhatALaterRevisionReplaced) {
  ASSERT_EQ(rig.Run(), "updated");
  release.revision = 3;
  // The pack record from revision 2 still names the old content of movie.x. Revision 3 delivers
  // the file in the ordinary round, and starting all packs must not put "movie" back over it.
  release.resources["movie.x"] = "shorter, and in no pack";
  release.resources["resfilter_android.x"] = R"({"voice.x": "3#voice"})";
  rig.Offer(release);
  Manager::AppUpdaterStartUpdateAgain();
  ASSERT_EQ(rig.Outcome(), "updated");
  Packs().StartAllDownPartialRes();
  ASSERT_TRUE(AwaitAllPacks());
  EXPECT_THAT(rig.Stale(release), IsEmpty());
  EXPECT_EQ(rig.StoredVersion(), "1.0.3");
}

INSTANTIATE_TEST_SUITE_P(Downloaders, DeferredPacksTest, testing::Bool());

TEST_F(UpdaterTest, TheBuiltInFilterServesOnlyWithoutARemoteOne) {
  rig.hints = {Hint::ENABLE_PARTIAL_DOWNLOAD};
  WriteFile(rig.BuiltIn("resfilter_android.x"), R"({"ui/a.x": "3#ui"})");
  EXPECT_EQ(rig.Run(), "updated");
  EXPECT_THAT(rig.Stale(Revision2()), ElementsAre("ui/a.x"));

  Release broken = Revision2();
  // The value lacks the number and the #, and such a remote filter fails the run with 14.
  broken.resources["resfilter_android.x"] = R"({"ui/a.x": "ui"})";
  rig.Offer(broken);
  EXPECT_EQ(rig.Run(), "14");
}

TEST_F(UpdaterTest, TheDeferredPacksHearOfACompletedRunAfterTheGame) {
  for (const bool packs : {false, true}) {
    rig.hints = packs ? std::vector{Hint::ENABLE_PARTIAL_DOWNLOAD} : std::vector<Hint>{};
    Reinstall();
    rig.Boot();
    Manager::AppUpdaterSetPartialResCompletedCallback([&] { rig.outcomes.push_back("packs"); });
    // The outcomes appear in the order of the calls, so the game's callback comes first and the
    // packs' callback only with the hint set.
    EXPECT_EQ(rig.Outcome(), packs ? "updated packs" : "updated");
  }
}

TEST_F(UpdaterTest, TheStoredRemoteFilterServesWhileItsDigestHolds) {
  rig.hints = {Hint::ENABLE_PARTIAL_DOWNLOAD};
  Release release = Revision2();
  const std::string filter = R"({"movie.x": "4#movie"})";
  release.resources["resfilter_android.x"] = filter;
  release.resources["movie.x"] = "movie";
  rig.Offer(release);
  const std::string remote = Resource("resfilter_android.x", filter);
  // Counts GET requests only, so a HEAD that asks for the size does not look like a download of
  // the filter.
  const auto gets = [&] { return std::ranges::count(cdn.Requests(remote), "GET", &FaultyServer::Request::method); };
  // The digest is part of the stored name, so a changed filter would be stored beside this one.
  const std::string stored = rig.Stored("resfilter_android_" + Md5Of(filter) + ".x");

  ASSERT_EQ(rig.Run(), "updated");
  EXPECT_THAT(rig.app.Errors(),
              testing::Contains(testing::HasSubstr(
                  R"(Load built filterverisonlist failure , file not exist name is  "resfilter_android.x" !)")));
  const auto first = gets();
  EXPECT_EQ(ReadTextFile(stored), filter);
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    if (damaged) WriteFile(stored, "damaged");
    // Each pass needs a new revision with a changed ordinary file, or there would be nothing to
    // update. The filter itself stays the same.
    ++release.revision;
    release.resources["ui/a.x"] = Format("a{0}", release.revision);
    rig.Offer(release);
    EXPECT_EQ(rig.Run(), "updated");
    // The intact copy costs no request. The damaged one no longer matches its digest and is
    // fetched once more, giving first + 1.
    EXPECT_EQ(gets(), first + (damaged ? 1 : 0));
    EXPECT_EQ(ReadTextFile(stored), filter);
    EXPECT_THAT(rig.Stale(release), ElementsAre("movie.x"));
  }
}

}  // namespace
