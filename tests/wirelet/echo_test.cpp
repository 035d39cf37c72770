/*
 * Drives the built wirelet_echo program as a child process and judges it from outside, by its exit
 * code, its output and what the server logged. Each test starts a game server, puts that server's
 * address and the options into one string, and hands it to a helper that splits it into a command
 * line. The program and the server run on their own, so what the server writes has to be waited
 * for. The tests cover a working run on six routes, the closing of a web socket, and the single
 * line that reports a failure.
 */
#include <fstream>
#include <thread>

#include "base/text.h"
#include "fixtures.h"
#include "support/certificate.h"
#include "support/loopback.h"

namespace WireletHelper {
namespace {

using Tessaroc::Format;
using testing::ElementsAreArray;
using testing::MatchesRegex;

// The words are cut at each space, so no single argument, a temporary path included, may hold one.
// With the default /dev/null the child finds no certificate to trust; only a test that passes its
// own certificate file can complete a TLS handshake.
Testing::Outcome RunEcho(const std::string& arguments, const std::string& trusted = "/dev/null",
                         std::chrono::milliseconds bound = Testing::kProgramBound) {
  Texts command{"env", "SSL_CERT_FILE=" + trusted, Testing::BuildPath("bin/wirelet_echo")};
  for (const std::string_view word : Tessaroc::Split(arguments, ' ')) command.emplace_back(word);
  return Testing::RunProgram(command, bound);
}

/// The lines of a file that another process writes, once there are `count`.
Texts LinesOnceThereAre(const std::string& path, size_t count) {
  // Giving up returns the lines found so far, so the caller's matcher shows what is absent instead
  // of the test hanging.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  Texts lines;
  while (lines.size() < count && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream file(path);
    // Each pass reads the file from its beginning. Without the clearing, a file of one line would
    // count as two lines after the second pass.
    lines.clear();
    for (std::string line; std::getline(file, line);) lines.push_back(line);
  }
  return lines;
}

TEST(WireletEcho, WorksOverEveryTransport) {
  const Testing::TempFolder folder;
  const Testing::Certificate certificate;
  Testing::WriteFile(folder / "key", Noise(32));
  const GameServer server({"--tls", certificate.File(), certificate.KeyFile(), "--key-file", folder / "key"});
  const KcpPeer relay(server.Port("tcp"));

  // The relay forwards to the same server's TCP port, so the kcp route ends at the server that the
  // other five reach directly.
  for (const std::string& route :
       {server.Url("tcp") + " --gate --compress gzip", Format("kcp://127.0.0.1:{0} --gate --tlv", relay.port),
        server.Url("http") + " --tlv --compress snappy", server.Url("https") + " --pipelined --gate", server.Url("ws"),
        server.Url("wss")}) {
    const auto [exitCode, output] =
        RunEcho(route + " --count 30 --size 3000 --window 30 --key-file " + (folder / "key"), certificate.File());
    EXPECT_EQ(exitCode, 0) << route;
    EXPECT_THAT(output, MatchesRegex("30 messages, [0-9]+ per second\n")) << route;
  }
}

TEST(WireletEcho, EndsItsWebSocketWithTheClosingHandshakeWithinAFewSeconds) {
  const Testing::TempFolder folder;
  const GameServer server({"--close-log", folder / "closes"});
  constexpr int kRuns = 7;
  for (int run = 0; run < kRuns; ++run) EXPECT_EQ(RunEcho(server.Url("ws") + " --count 20").exitCode, 0);
  // The matcher wants exactly seven equal lines, one for each run, so a run that closed in another
  // way or logged twice fails here.
  EXPECT_THAT(
      LinesOnceThereAre(folder / "closes", kRuns),
      ElementsAreArray(Texts(kRuns, "/ received 1000 (OK) Normal Closure; then sent 1000 (OK) Normal Closure")));

  // This one reads nothing after its answer, and so never answers the close either.
  const auto start = std::chrono::steady_clock::now();
  // The wait for a close that is not answered is part of the run, so this call gets a bound of its
  // own. The exit code is still 0: the missing answer does not count as a failure.
  EXPECT_EQ(RunEcho(server.Url("ws", "/answer-once") + " --count 1", "/dev/null", std::chrono::seconds(30)).exitCode,
            0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4900)) << "it waited for the answer";
}

TEST(WireletEcho, EndsAFailureWithOneLine) {
  const GameServer refusing({"--refuse", "Maintenance"});
  const std::pair<std::string, std::string> kCases[] = {
      {refusing.Url("tcp") + " --gate", "GateErr_InMaintenance"},
      {refusing.Url("http"), "503"},
      {Format("tcp://127.0.0.1:{0}", Testing::Loopback::FreePort()), "cannot connect"},
      {"ftp://a", "must begin"},
  };
  for (const auto& [arguments, cause] : kCases) {
    const auto [exitCode, output] = RunEcho(arguments);
    EXPECT_EQ(exitCode, 1) << arguments;
    // The pattern must match the whole output, and neither gap admits a line break, so a second
    // line fails the test. The cause is pasted in as a pattern and must hold no special
    // characters.
    EXPECT_THAT(output, MatchesRegex("wirelet_echo: [^\n]*" + cause + "[^\n]*\n"));
  }
}

}  // namespace
}  // namespace WireletHelper
