#include "base/text.h"
#include "fixtures.h"
#include "support/certificate.h"
#include "support/loopback.h"

namespace WireletHelper {
namespace {

using Tessaroc::Format;
using testing::MatchesRegex;

Testing::Outcome RunEcho(const std::string& arguments, const std::string& trusted = "/dev/null") {
  Texts command{"env", "SSL_CERT_FILE=" + trusted, Testing::BuildPath("bin/wirelet_echo")};
  for (const std::string_view word : Tessaroc::Split(arguments, ' ')) command.emplace_back(word);
  return Testing::RunProgram(command);
}

TEST(WireletEcho, WorksOverEveryTransport) {
  const Testing::TempFolder folder;
  const Testing::Certificate certificate;
  Testing::WriteFile(folder / "key", Noise(32));
  const GameServer server({"--tls", certificate.File(), certificate.KeyFile(), "--key-file", folder / "key"});
  const KcpPeer relay(server.Port("tcp"));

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
    EXPECT_THAT(output, MatchesRegex("wirelet_echo: [^\n]*" + cause + "[^\n]*\n"));
  }
}

}  // namespace
}  // namespace WireletHelper
