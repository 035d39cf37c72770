/*
 * Drives the single-file and the segmented downloader directly against servers with scripted
 * faults, and checks the stored bytes, the Range headers and the log. Serve publishes a file,
 * Script decides what its next requests meet, and Fetch or StartAll begins the download; the
 * callbacks then add to results while frames are stepped. Two clocks matter: Step moves the host's
 * clock, on which the 30 and 60 second limits run, while sleeps give real time to worker threads
 * and servers. A test therefore waits until a request has arrived before it moves the host's
 * clock.
 */
#include "core/threads/thread_pool.h"
#include "host/scene/scene.h"
#include "resources/file_server_choice.h"
#include "updater/download/mt_remote_file_download_service.h"
#include "updater/download/remote_file_download_service.h"
#include "updater_fixture.h"

namespace {

using namespace Tessaroc;
using namespace Testing;
using namespace Testing::Updater;
using testing::ElementsAre;
using testing::IsEmpty;

/// The two services by themselves, with the CDN as their only server.
class DownloadTest : public UpdaterTest {
 protected:
  // The hint keeps Boot from starting an update of its own, whose requests would mix with those of
  // the tests. Both services report into the same results, so a test runs one at a time or clears
  // them in between.
  DownloadTest() {
    rig.hints = {Hint::MANUAL_PERFORM_APP_UPDATE};
    rig.Boot();
    const auto object = Host::SceneObject::Create("Downloads");
    single = object->AddComponent<Download::RemoteFileDownloadService>();
    single->SetRemoteAddress(cdn.Url(), "");
    single->SetDownloadCallBack([this](bool result) { results.push_back(result); });
    segmented = object->AddComponent<MTDownload::MTRemoteFileDownloadService>();
    segmented->SetRemoteAddress(cdn.Url(), "");
    segmented->SetDownloadCallBack([this](bool result, const FileDescPtr&) { results.push_back(result); });
  }

  // The bytes are put on oss although the downloaders ask cdn. The remote name is derived from the
  // content as well, so it has to be built from the same bytes as the digest.
  FileDesc Serve(std::string name, const std::string& bytes) {
    const FileDesc file{name, static_cast<int32_t>(bytes.size()), Md5Of(bytes), RemoteName("resource", name, bytes)};
    oss.Put(file.RN, bytes);
    return file;
  }

  void StartAll(const std::vector<FileDesc>& files) {
    const auto list = std::make_shared<FileDescList>();
    // The list gets clones, so the service does not share the descriptions the test goes on using.
    for (const FileDesc& file : files) list->push_back(file.Clone());
    segmented->StartDownload(list);
  }

  /// The file's content after a success, and "failed" otherwise.
  std::string Fetch(const FileDesc& file, bool inSegments) {
    results.clear();
    inSegments ? StartAll({file}) : single->StartDownload(file);
    EXPECT_TRUE(rig.StepUntil([&] { return !results.empty(); }));
    // A few more frames give a second, unwanted report the chance to show up before the count is
    // checked.
    rig.app.StepFrames(3);
    EXPECT_EQ(results.size(), 1u);
    return results.at(0) ? ReadTextFile(ResourcePaths::GetUpdateFileLocalPath(file)) : "failed";
  }

  /// Runs frames that leave the host's clock where it is, until `done`.
  bool Settle(const std::function<bool()>& done, double patienceSeconds = 30) {
    const auto patience = std::chrono::steady_clock::now() + Host::Clock::FromSeconds(patienceSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > patience) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      rig.app.Step(0);
    }
    return true;
  }

  // An empty string stands for a GET without a Range header, which asks for the whole file. HEAD
  // requests are left out.
  std::vector<std::string> Ranges(const FileDesc& file) {
    std::vector<std::string> ranges;
    for (const auto& request : cdn.Requests("/" + file.RN)) {
      if (request.method == "GET") ranges.push_back(request.Header("range"));
    }
    return ranges;
  }

  // Large enough for the segmented downloader to split in two at 125,000 bytes.
  const std::string content = Noise(250'000);
  std::vector<bool> results;
  Host::Ref<Download::RemoteFileDownloadService> single;
  Host::Ref<MTDownload::MTRemoteFileDownloadService> segmented;
};

TEST_F(DownloadTest, TheSingleDownloaderResumesWhatIsSoundAndDropsTheRest) {
  const Fault cut{Fault::EarlyClose, 1000};
  // The end given is the file's size, while HTTP counts the end as included and the last byte is
  // 249,999; a server shortens such a range to what exists.
  const std::string rest = "bytes=1000-250000";
  // Each case pairs faults with the ranges they must lead to. A cut or a 503 keeps the first 1,000
  // bytes and asks for the rest. An ignored range or a wrong digest discards them and starts again
  // without a range.
  const std::pair<std::vector<Fault>, std::vector<std::string>> cases[] = {
      {{cut}, {"", rest}},
      {{cut, {Fault::ErrorPage, 503}}, {"", rest, rest}},
      {{cut, {Fault::IgnoreRange}}, {"", rest, ""}},
      {{{Fault::FlippedByte, 7}}, {"", ""}},
  };
  int number = 0;
  for (const auto& [faults, ranges] : cases) {
    const FileDesc file = Serve(Format("f{0}.x", ++number), content);
    cdn.Script("/" + file.RN, faults);
    // The first size request is answered without a length, and the download has to succeed all the
    // same.
    cdn.ScriptHead("/" + file.RN, {{Fault::NoLength}});
    // Comparing inside EXPECT_TRUE keeps 250,000 bytes of noise out of a failure message.
    EXPECT_TRUE(Fetch(file, false) == content) << number;
    EXPECT_EQ(Ranges(file), ranges) << number;
  }
}

TEST_F(DownloadTest, ACutDownloadResumesFromNginxWithARange) {
  const FileDesc file = Serve("big.x", content);
  cdn.Script("/" + file.RN, {{Fault::Stall, 1000}});
  single->StartDownload(file);
  const auto progress = Manager::AppUpdaterGetAppUpdaterProgressData();
  ASSERT_TRUE(rig.StepUntil([&] { return progress->CurrentRealTimeFileDownloadSize == 1000; }));
  // Resetting in the middle must leave the 1,000 received bytes on disk, since the second
  // download, now straight from nginx, has to continue from them.
  single->ResetService();
  single->SetRemoteAddress(oss.Url(), "");
  EXPECT_TRUE(Fetch(file, false) == content);
  const Nginx::Access get = oss.TakeLog().back();
  EXPECT_EQ(get.range, "bytes=1000-250000");
  // 206 is Partial Content: a real server accepted the range.
  EXPECT_EQ(get.status, 206);
}

TEST_F(DownloadTest, ASilentServerFailsTheAttemptAfterThirtySeconds) {
  for (const bool inSegments : {false, true}) {
    const FileDesc file = Serve(Format("{0}.x", inSegments), "abc");
    cdn.Script("/" + file.RN, {{Fault::Silence}});
    results.clear();
    inSegments ? StartAll({file}) : single->StartDownload(file);
    ASSERT_TRUE(AwaitGets("/" + file.RN));
    rig.app.Step(30);
    ASSERT_TRUE(rig.StepUntil([&] { return !results.empty(); }));
    // Only the first attempt meets silence. It fails at thirty seconds and a retry delivers the
    // file, so the file as a whole succeeds.
    EXPECT_THAT(results, ElementsAre(true));
  }
}

TEST_F(DownloadTest, AStallingServerFailsASegmentedFileAtItsDeadlineNamingTheServer) {
  const FileDesc file = Serve("stalls.x", content);
  cdn.Script("/" + file.RN, std::vector<Fault>(64, {Fault::Stall, 1000}));
  StartAll({file});
  ASSERT_TRUE(AwaitGets("/" + file.RN));
  // A second at a time, each with time for the workers to see it: the ranges stall, fail after half a minute and
  // start again, and the file fails at the minute itself.
  for (int second = 1; second < 60; ++second) {
    rig.app.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The clock stands at 59 seconds and Settle leaves it there, so a result now would mean that the
  // deadline came too early. The next step reaches 60.
  EXPECT_FALSE(Settle([&] { return !results.empty(); }, 0.2));
  rig.app.Step(1);
  const std::string givenUp = Format("the server {0} was given up on for", cdn.Url());
  ASSERT_TRUE(Settle([&] { return rig.app.Logged(givenUp); }));
  EXPECT_TRUE(rig.app.Logged(" bytes in 60 seconds"));
  // There is no object storage to try.
  ASSERT_TRUE(rig.StepUntil([&] { return !results.empty(); }));
  EXPECT_THAT(results, ElementsAre(false));
  cdn.Release();
}

TEST_F(DownloadTest, ASegmentThatEndsTheFileAndGoesOnFailsAtOnce) {
  const FileDesc file = Serve("long.x", content);
  // The first request is answered normally and the second never ends. The second is the segment
  // from the middle to the end of the file, and its retry is healthy again.
  cdn.Script("/" + file.RN, {{}, {Fault::Endless}});
  EXPECT_TRUE(Fetch(file, true) == content);
  EXPECT_TRUE(rig.app.Logged(Format("{0}/resource/long.x", cdn.Url())));
  EXPECT_TRUE(rig.app.Logged("sends more than the 250000 bytes of the file"));
  EXPECT_LT(cdn.MostEndlessBytes(), 24u << 20);
}

TEST_F(DownloadTest, OnceTheCdnIsGivenUpOnForTimeTheObjectStorageComesFirstButAMissingFileChangesNothing) {
  using Tessaroc::AppUpdaterLib::Runtime::FileServerChoice;
  single->SetRemoteAddress(cdn.Url(), oss.Url());
  segmented->SetRemoteAddress(cdn.Url(), oss.Url());
  const auto asked = [&](const FileDesc& file) { return !cdn.Requests("/" + file.RN).empty(); };
  for (const bool inSegments : {false, true}) {
    SCOPED_TRACE(inSegments);
    // The choice of server is shared by both downloaders, so the verdict reached in the first pass
    // has to be forgotten before the second.
    FileServerChoice::Instance().Clear();
    const FileDesc missing = Serve(Format("missing{0}.x", inSegments), "m");
    // Both the size request and the download get a 404, so the file can only come from the object
    // storage.
    cdn.Script("/" + missing.RN, std::vector<Fault>(8, {Fault::ErrorPage, 404}));
    cdn.ScriptHead("/" + missing.RN, std::vector<Fault>(8, {Fault::ErrorPage, 404}));
    EXPECT_EQ(Fetch(missing, inSegments), "m");
    const FileDesc next = Serve(Format("next{0}.x", inSegments), "n");
    EXPECT_EQ(Fetch(next, inSegments), "n");
    // A missing file says nothing about speed, so the CDN is still asked for the next one.
    EXPECT_TRUE(asked(next));

    const FileDesc dripping = Serve(Format("drips{0}.x", inSegments), std::string(1000, 'd'));
    // At one byte for each two seconds the 1,000 bytes would take 2,000 seconds, far beyond the
    // minute the server is allowed.
    cdn.Script("/" + dripping.RN, std::vector<Fault>(8, {Fault::Drip, 1}));
    results.clear();
    inSegments ? StartAll({dripping}) : single->StartDownload(dripping);
    ASSERT_TRUE(AwaitGets("/" + dripping.RN));
    for (int second = 0; second < 60 && results.empty(); ++second) {
      rig.app.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(rig.StepUntil([&] { return !results.empty(); }));
    EXPECT_THAT(results, ElementsAre(true));
    EXPECT_EQ(ReadTextFile(ResourcePaths::GetUpdateFileLocalPath(dripping)), std::string(1000, 'd'));
    const FileDesc last = Serve(Format("last{0}.x", inSegments), "l");
    EXPECT_EQ(Fetch(last, inSegments), "l");
    // Now the verdict applies: the file arrives without a single request to the CDN.
    EXPECT_FALSE(asked(last));
    EXPECT_TRUE(
        rig.app.Logged(Format("The CDN {0} has been given up on (the server {0} was given up on for", cdn.Url())));
  }
}

/// Each downloader, with a server that sends a byte, or 6,000 bytes, for each two seconds of the host's clock: the
/// second is 3,000 a second for 400 seconds. Each case is a test of its own, since each steps some hundreds of seconds.
class DripTest : public DownloadTest, public testing::WithParamInterface<std::tuple<bool, size_t>> {};

TEST_P(DripTest, ADrippingServerIsGivenUpNamingItWhileASlowOneFinishes) {
  using namespace std::chrono_literals;
  const auto [inSegments, piece] = GetParam();
  const auto progress = Manager::AppUpdaterGetAppUpdaterProgressData();
  const std::string slow = Noise(1'200'000);
  const std::string& bytes = piece == 1 ? content : slow;
  const FileDesc file = Serve(Format("{0}{1}.x", inSegments, piece), bytes);
  // The segments of a file come side by side, and share the pace.
  const size_t ranges = inSegments ? MTDownload::SegmentCalculator::GetSegments(8, file.S).size() : 1;
  // The pace is divided among the ranges: 6,000 over eight ranges is 750 each, and a piece of 1 is
  // raised to one byte for each range, since 1 / 2 rounds down to 0.
  const size_t each = std::max<size_t>(piece / ranges, 1);
  cdn.Script("/" + file.RN, std::vector<Fault>(ranges, {Fault::Drip, each}));
  progress->CurrentRealTimeFileDownloadSize = 0;
  inSegments ? StartAll({file}) : single->StartDownload(file);
  // The pace counts from each request, so the first step of two seconds is due a piece of every range.
  ASSERT_TRUE(AwaitGets("/" + file.RN, static_cast<int>(ranges)));
  const std::string givenUp = Format("the server {0} was given up on", cdn.Url());
  auto taken = 0s;
  // Each pass moves two seconds and then waits until the bytes due for them have really arrived,
  // so the measured pace does not depend on the speed of the machine. The 900 seconds end a
  // download that neither finishes nor is given up on.
  for (uint64_t due = each * ranges; results.empty() && !rig.app.Logged(givenUp) && taken < 900s;
       due += each * ranges) {
    rig.app.Step(2);
    taken += 2s;
    ASSERT_TRUE(rig.StepUntil([&] { return progress->CurrentRealTimeFileDownloadSize >= due || !results.empty(); }));
  }
  ASSERT_TRUE(rig.StepUntil([&] { return !results.empty(); }));
  ASSERT_THAT(results, ElementsAre(piece > 1));
  if (piece == 1) {
    EXPECT_EQ(taken, 60s);
  } else {
    // 1,200,000 bytes in pieces of 6,000 make 200 pieces, or 400 seconds at two seconds each; the
    // bound allows one step less.
    EXPECT_GE(taken, 398s);
    EXPECT_TRUE(ReadTextFile(ResourcePaths::GetUpdateFileLocalPath(file)) == slow);
  }
}

INSTANTIATE_TEST_SUITE_P(Paces, DripTest, testing::Combine(testing::Bool(), testing::Values(size_t{1}, size_t{6000})));

TEST_F(DownloadTest, SegmentsAreRangesAndACutOneWaitsForTheOthersThenGoesOnWhereItStopped) {
  const FileDesc file = Serve("big.x", content);
  // The first segment is cut after 1,000 bytes while the second is held, so one has failed and the
  // other is still running.
  cdn.Script("/" + file.RN, {{Fault::EarlyClose, 1000}, {Fault::Stall, 1000}});
  StartAll({file});
  ASSERT_TRUE(
      rig.StepUntil([&] { return rig.app.Logged("[MTHttpDownloadComponent] IoError") && Ranges(file).size() >= 2; }));
  rig.app.Step(2);
  // Two seconds of the host's clock have passed, yet the cut segment must not restart before the
  // held one is done.
  EXPECT_FALSE(rig.app.StepUntil([&] { return Ranges(file).size() > 2; }, 0.3)) << "restarted beside a running one";
  cdn.Release();
  ASSERT_TRUE(rig.StepUntil([&] { return !results.empty(); }));
  EXPECT_THAT(results, ElementsAre(true));
  EXPECT_EQ(ReadTextFile(ResourcePaths::GetUpdateFileLocalPath(file)), content);
  // The first segment starts at 0 and sends no Range header. After the release it continues at its
  // byte 1,000, not from the start.
  EXPECT_THAT(Ranges(file), ElementsAre("", "bytes=125000-250000", "bytes=1000-125000"));

  // The counts fit one segment for each full 100,000 bytes, at least one and at most the eight
  // passed in. The last takes the remainder: 1,000,003 / 8 is 125,000, so it runs from 875,000 to
  // 1,000,003. A size of 0 still gives one segment.
  for (const auto& [size, count] : {std::pair(0, 1), {199'999, 1}, {500'000, 5}, {1'000'003, 8}}) {
    const auto segments = MTDownload::SegmentCalculator::GetSegments(8, size);
    EXPECT_EQ(std::ssize(segments), count);
    EXPECT_EQ(segments.back(), (MTDownload::Segment{(count - 1) * (size / count), size}));
  }
}

TEST_F(DownloadTest, SegmentsCatchADamagedRangeAndAStaleTail) {
  const FileDesc damaged = Serve("damaged.x", content);
  cdn.Script("/" + damaged.RN, {{}, {Fault::FlippedByte, 7}});
  const FileDesc stale = Serve("stale.x", content);
  // This temporary file is four bytes too long. Writing all segments into it would leave the tail
  // behind and spoil the digest.
  WriteFile(rig.Stored(Format("g_caches/stale_{0}_{0}_tmp", stale.H)), content + "tail");
  for (const FileDesc* file : {&damaged, &stale}) {
    EXPECT_TRUE(Fetch(*file, true) == content) << file->N;
    // The digest covers the whole file, so a mismatch cannot be pinned on one segment and both are
    // fetched again: two rounds of two.
    EXPECT_EQ(Ranges(*file).size(), 4u) << file->N;
  }
}

TEST_F(DownloadTest, BothHandleEmptyDigestsEmptyFilesPresentFilesAndEscapingNames) {
  for (const bool inSegments : {false, true}) {
    SCOPED_TRACE(inSegments);
    FileDesc unguarded = Serve(Format("{0}.json", inSegments), content);
    unguarded.H = "";
    // The planted leftover is 300,000 bytes of other noise. With no digest to expose a mixture,
    // the content comes out right only if none of it is kept.
    WriteFile(rig.Stored(inSegments ? "g_caches/True__tmp" : "g_caches/False_tmp"), Noise(300'000, 2));
    cdn.Script("/" + unguarded.RN, {{Fault::EarlyClose, 1000}, {Fault::IgnoreRange}});
    EXPECT_TRUE(Fetch(unguarded, inSegments) == content);

    const FileDesc empty = Serve(Format("empty{0}.x", inSegments), "");
    EXPECT_EQ(Fetch(empty, inSegments), "");

    const size_t requests = cdn.Requests().size();
    // The empty file is installed already, so this fetch succeeds without a request, as the count
    // taken before it proves.
    EXPECT_EQ(Fetch(empty, inSegments), "");
    EXPECT_EQ(Fetch({"../out.json", 3, "", unguarded.RN}, inSegments), "failed");
    // The digest becomes part of the temporary file's name, so it can lead out of the folder just
    // as the name can. Both are refused before any request.
    EXPECT_EQ(Fetch({"in.x", 3, "/../../out", unguarded.RN}, inSegments), "failed");
    EXPECT_EQ(cdn.Requests().size(), requests);
  }
}

TEST_F(DownloadTest, AnEmptyFileWithAnEndlessBodyFailsAtItsFirstByte) {
  // The single downloader asks for no body when the size answer is 0.
  for (const bool inSegments : {false, true}) {
    const FileDesc empty = Serve(Format("empty{0}.x", inSegments), "");
    cdn.Script("/" + empty.RN, std::vector<Fault>(32, {Fault::Endless}));
    EXPECT_EQ(Fetch(empty, inSegments), inSegments ? "failed" : "");
  }
  // The limit is 25,165,824 bytes, so a refused body must be dropped early rather than read on.
  EXPECT_LT(cdn.MostEndlessBytes(), 24u << 20);
}

TEST_F(DownloadTest, ANameTooLongToStoreFailsBeforeAnyRequest) {
  // With 218 characters the single downloader's temporary name is 218 + 1 + 32 + 4 = 255, the
  // usual limit for a file name. The stored name, with the digest before its extension, takes 218
  // + 1 + 32 + 6 = 257.
  const FileDesc served = Serve("long.x", "abc");
  // A folder that cannot be made, and a name whose temporary file fits where the file itself would not.
  for (const std::string& name : {std::string(300, 'n') + "/a.x", std::string(218, 'n') + ".bytes"}) {
    for (const bool inSegments : {false, true}) EXPECT_EQ(Fetch({name, 3, served.H, served.RN}, inSegments), "failed");
  }
  EXPECT_EQ(cdn.Requests().size(), 0u);
  const std::string temporaries = rig.Stored("g_caches");
  EXPECT_TRUE(!std::filesystem::exists(temporaries) || std::filesystem::is_empty(temporaries));
}

TEST_F(DownloadTest, AFailedMoveKeepsTheInstalledCopy) {
  WriteFile(rig.Stored("cfg.json"), "old");
  // An error number returned from the seam makes that operation fail, and 0 lets it proceed. Here
  // the download itself works and only the final rename fails.
  SetFileSeam([](FileOperation operation, const auto&) { return operation == FileOperation::Rename ? EIO : 0; });
  for (const bool inSegments : {false, true}) EXPECT_EQ(Fetch(Serve("cfg.json", "new"), inSegments), "failed");
  EXPECT_EQ(ReadTextFile(rig.Stored("cfg.json")), "old");
}

TEST_F(DownloadTest, NeitherDownloaderWritesMovesOrDeletesOnTheMainThread) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::mutex mutex;
  std::vector<std::string> onMainThread;
  SetFileSeam([&](FileOperation operation, const std::string& path) {
    // The seam is called from worker threads as well as the main thread, so the list needs the
    // lock. The path filter leaves out file work that the rest of the app does.
    const std::lock_guard lock(mutex);
    if (std::this_thread::get_id() == mainThread && (Contains(path, "fresh") || Contains(path, "resumed"))) {
      onMainThread.push_back(Format("{0} {1}", static_cast<int>(operation), path));
    }
    return 0;
  });
  for (const bool inSegments : {false, true}) {
    // A fresh file, one that resumes a temporary file and drops a wrong one, and one that is present already.
    const FileDesc file = Serve(Format("fresh{0}.x", inSegments), content);
    EXPECT_TRUE(Fetch(file, inSegments) == content);
    const FileDesc resumed = Serve(Format("resumed{0}.x", inSegments), content);
    cdn.Script("/" + resumed.RN, {{Fault::EarlyClose, 1000}, {Fault::IgnoreRange}});
    EXPECT_TRUE(Fetch(resumed, inSegments) == content);
    EXPECT_TRUE(Fetch(file, inSegments) == content);
  }
  // The seam refers to locals of this test, so it is removed before they are read without the lock
  // and before they go away.
  SetFileSeam(nullptr);
  EXPECT_THAT(onMainThread, IsEmpty());
}

TEST_F(DownloadTest, FilesOfEqualContentDoNotSpoilEachOther) {
  std::vector<FileDesc> twins;
  // The twelve files share their last name and digest and differ only in the folder, so temporary
  // files named without it would collide.
  for (int i = 0; i < 12; ++i) twins.push_back(Serve(Format("{0}/a.txt", i), content));
  StartAll(twins);
  ASSERT_TRUE(rig.StepUntil([&] { return segmented->IsDownloadCompleted(); }));
  for (const FileDesc& file : twins) EXPECT_EQ(Md5OfFile(ResourcePaths::GetUpdateFileLocalPath(file)), file.H);
  // Twelve files of two segments make 24 requests, which leaves no room for a size request or a
  // second round.
  EXPECT_EQ(cdn.Requests().size(), 24u);
}

TEST_F(DownloadTest, AnAbandonedListNeitherReportsNorCounts) {
  std::vector<FileDesc> old;
  for (int i = 0; i < 7; ++i) {
    old.push_back(Serve(Format("{0}.x", i), "abc"));
    cdn.Script("/" + old.back().RN, {{Fault::Stall, 2}});
  }
  StartAll(old);
  const auto progress = Manager::AppUpdaterGetAppUpdaterProgressData();
  // Five files run at once and hold 2 bytes each; the other two are waiting.
  ASSERT_TRUE(rig.StepUntil([&] { return progress->CurrentRealTimeFileDownloadSize == 10; }));
  progress->Clear();
  EXPECT_EQ(Fetch(old[0], true), "abc");
  // Five requests of the old list and one of the new: the two waiting files were never asked for.
  EXPECT_EQ(cdn.Requests().size(), 6u);
  // The 10 bytes of the abandoned list were cleared and must not be counted again or taken off a
  // second time.
  EXPECT_EQ(progress->CurrentRealTimeFileDownloadSize, 0u);
}

TEST_F(DownloadTest, EachDownloaderDeletesTheOthersTemporaryFileOfTheSameFile) {
  for (const bool inSegments : {false, true}) {
    const FileDesc file = Serve(Format("{0}.x", inSegments), content);
    // The single downloader's temporary file has the digest once in its name and the segmented one
    // has it twice, so each has to look for the other's name explicitly.
    const std::string stem = Format("{0}_{1}", inSegments, file.H);
    const std::string other =
        rig.Stored(inSegments ? Format("g_caches/{0}_tmp", stem) : Format("g_caches/{0}_{1}_tmp", stem, file.H));
    WriteFile(other, content.substr(0, 1000));
    EXPECT_TRUE(Fetch(file, inSegments) == content);
    EXPECT_FALSE(FileExists(other)) << inSegments;
  }
}

TEST_F(DownloadTest, ACallbackThatAbandonsItsListClosesThePoolAndOneThatStartsAnotherKeepsItOpen) {
  using Pool = ThreadPool::Runtime::ThreadPool;
  const FileDesc first = Serve("first.x", "abc");
  const FileDesc next = Serve("next.x", "def");
  segmented->SetDownloadCallBack([&](bool result, const FileDescPtr& file) {
    results.push_back(result);
    // Resetting from inside the callback abandons the list while the service is still handling its
    // result; the shared pool has to be closed even so.
    if (file->N == first.N) segmented->ResetService();
  });
  StartAll({first});
  ASSERT_TRUE(rig.StepUntil([&] { return !results.empty(); }));
  EXPECT_TRUE(Pool::Instance().IsClose());

  results.clear();
  segmented->SetDownloadCallBack([&](bool result, const FileDescPtr& file) {
    results.push_back(result);
    // The new list starts before the callback for the old one returns. Closing the pool for the
    // old list afterwards would leave the second file without a result.
    if (file->N == first.N) StartAll({next});
  });
  StartAll({first});
  ASSERT_TRUE(rig.StepUntil([&] { return results.size() == 2; }));
  EXPECT_THAT(results, ElementsAre(true, true));
}

TEST(ProgressDataTest, NeverStepsBackAndMeasuresSpeedBySeconds) {
  AppUpdaterProgressData progress;
  progress.TotalDownloadSize = 1000;
  progress.CurrentDownloadSize = 400;
  progress.CurrentRealTimeFileDownloadSize = 100;
  EXPECT_EQ(progress.RealTimeProgress(), 0.5f);
  // Before this, progress is (400 + 100) / 1,000 = 0.5. Taking back 300 exceeds the 100 counted in
  // real time, yet the reported progress must not drop.
  progress.TakeBackRealTimeSize(300);
  EXPECT_EQ(progress.RealTimeProgress(), 0.5f);
  progress.AddSpeedSize(300'000);
  // The three steps add up to 1.2 seconds, and 300,000 / 1.2 is 250,000 bytes a second. The total
  // is divided by the time that really passed, not by a rounded second.
  for (int i = 0; i < 3; ++i) progress.AddSpeedTime(0.4);
  EXPECT_DOUBLE_EQ(progress.LoadSpeed, 250'000);
}

}  // namespace
