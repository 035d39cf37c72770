#include "resources/fetch_limit.h"

#include "resources/file_server_choice.h"
#include "support/test_app.h"

namespace {

using namespace std::chrono_literals;
using Tessaroc::AppUpdaterLib::Runtime::FetchWatch;
using Tessaroc::AppUpdaterLib::Runtime::FileServerChoice;
using Testing::TestApp;

/// A server by what it sends in each second from the request on.
struct Server {
  const char* name;
  std::chrono::seconds firstByte;
  uint64_t firstPace;  ///< Bytes a second from the first byte on, for `firstFor`,
  std::chrono::seconds firstFor;
  uint64_t thenPace;  ///< and after that.
  std::optional<std::chrono::seconds> cut;
};

// Steps the host's clock a second at a time for two hours, counting what comes in each second at its start.
std::optional<std::chrono::seconds> CutOf(const Server& server) {
  FetchWatch watch;
  watch.Start();
  for (auto now = 0s; now < 2h; ++now, Host::Clock::Advance(1s)) {
    if (watch.IsOver()) return now;
    const bool first = now >= server.firstByte && now < server.firstByte + server.firstFor;
    if (now >= server.firstByte) watch.Count(first ? server.firstPace : server.thenPace);
  }
  return std::nullopt;
}

TEST(FetchLimitTest, GivesUpOnAServerBelowTwoKibASecondWithinAMinuteAndNeverCutsOneThatKeepsItsPace) {
  const TestApp app;  // Freezes the clock.
  const Server servers[] = {
      {"silent", 0s, 0, 0s, 0, 60s},
      {"its first byte at 29 s, and no more", 29s, 1, 1s, 0, 60s},
      {"2,000 bytes a second", 0s, 2000, 0s, 2000, 60s},
      {"2,047 bytes a second from 29 s", 29s, 2047, 0s, 2047, 60s},
      {"3,000 bytes a second", 0s, 3000, 0s, 3000, std::nullopt},
      {"3,000 bytes a second from 29 s", 29s, 3000, 0s, 3000, std::nullopt},
      {"a byte a second for 30 s, then at full speed", 0s, 1, 30s, 1 << 20, std::nullopt},
      {"2 MiB in its first second, then a byte a second", 0s, 2 << 20, 1s, 1, 1025s},
  };
  for (const Server& server : servers) EXPECT_EQ(CutOf(server), server.cut) << server.name;
}

TEST(FetchLimitTest, NamesWhatTheServerBrought) {
  const TestApp app;
  FetchWatch watch;
  watch.Start();
  Host::Clock::Advance(60s);
  EXPECT_EQ(watch.Cause(), "it brought nothing in 60 seconds");
  watch.Count(15);
  EXPECT_EQ(watch.Cause(), "it brought 15 bytes in 60 seconds");
}

TEST(FileServerChoiceTest, AsksTheObjectStorageFirstOnceTheCdnAloneHasBeenGivenUpOn) {
  const TestApp app;
  FileServerChoice& choice = FileServerChoice::Instance();
  choice.Clear();
  const std::string cdn = "http://127.0.0.1:81/game", oss = "http://127.0.0.1:82/game";
  EXPECT_FALSE(choice.AsksObjectStorageFirst(cdn, oss));
  choice.GiveUp("http://127.0.0.1:81/other/res.json?v=1", "it brought nothing in 60 seconds");
  EXPECT_TRUE(choice.AsksObjectStorageFirst(cdn, oss));
  EXPECT_TRUE(choice.AsksObjectStorageFirst(cdn + "/ui/a.x", oss));
  // The same server under another name of its files, no second server, or both given up on: the CDN first.
  EXPECT_FALSE(choice.AsksObjectStorageFirst(cdn, "http://127.0.0.1:81/backup"));
  EXPECT_FALSE(choice.AsksObjectStorageFirst(cdn, ""));
  choice.GiveUp(oss, "it brought 15 bytes in 60 seconds");
  EXPECT_FALSE(choice.AsksObjectStorageFirst(cdn, oss));
  choice.Clear();
  EXPECT_FALSE(choice.AsksObjectStorageFirst("http://127.0.0.1:81", oss));
}

}  // namespace
