/*
 * Sends random messages to an echo server over the route given on the command line, compares every
 * reply with its request and prints the rate. The shared codec is set up first, because the client
 * that Run then opens works with it. Run loops on one thread: it sends while the window has room,
 * then runs posted work and updates the client. Callbacks don't throw; they record a reason, and
 * the loop throws it on its next turn. The exit status is 0 for success, 1 for a failed run and 2
 * for a bad command line.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "base/crypto.h"
#include "base/file.h"
#include "base/scope_exit.h"
#include "host/app/fatal_signal.h"
#include "host/net/trust.h"
#include "host/system/console.h"
#include "host/system/lifecycle.h"
#include "host/system/main_thread.h"
#include "netutils/cmds.pb.h"
#include "transports.h"
#include "wirelet/codec/wirelet_util.h"
#include "wirelet/kcp/kcp.h"

namespace {

using namespace WireletHelper;
using Host::Clock::RealTimeSinceStart;
using Tessaroc::Format;

// In seconds. The error text in Run spells out the same number, so change both together.
constexpr double kLongestSilence = 10;

struct Options {
  Echo::Route route;
  int count = 100;
  int size = 64;
  int window = 1;
  std::string compress;
  std::string keyFile;
};

// The command line admits only "gzip", "snappy" or nothing, which is why whatever is not gzip can
// be taken as Snappy here.
void SetUpCodec(const Options& options) {
  WireletUtil& codec = WireletUtil::Instance();
  codec.Init();
  if (!options.compress.empty())
    codec.TurnOnCompress(options.compress == "gzip" ? CompressType::Gzip : CompressType::Snappy);
  if (options.keyFile.empty()) return;
  const Bytes key = Tessaroc::ReadFile(options.keyFile);
  // The file is read as raw bytes, so a line end after the key makes 33 and is refused.
  if (key.size() != 32) throw Tessaroc::ArgumentError("the key file must hold 32 bytes");
  codec.TurnOnAes(key);
}

/// KCP drops a frame that meets a full window, so we use half of it at most.
int InFlightLimit(const Options& options) {
  if (!options.route.url.starts_with("kcp://")) return options.window;
  constexpr size_t kEnvelope = 256;
  // The 1 makes up for the division rounding down, and keeps the divisor of the next line above
  // zero.
  const size_t segments = (options.size + kEnvelope) / Kcp::kSegmentSize + 1;
  // A message of very many segments would bring the quotient to 0 and nothing would be sent, hence
  // the lower bound of 1. The clamp also needs a window of at least 1, which the option's range
  // ensures.
  return std::clamp<int>(Kcp::kWindow / 2 / segments, 1, options.window);
}

void Run(const Options& options) {
  std::optional<std::string> failure;
  // Keeps the first reason: later ones are often only its consequences.
  const Echo::OnFailure fail = [&](const std::string& reason) { failure = failure.value_or(reason); };
  // An error entry names the cause, where a client's callback often says only that it failed.
  using Host::Console::Kind;
  const Host::Console::Listener heard = [&](const Host::Console::Entry& entry) {
    if (entry.kind != Kind::Plain && entry.kind != Kind::Warning) fail(entry.text);
  };
  Host::Console::SetPrinting(false);
  Host::Console::AddListener(Host::Console::Source::MainThread, heard);
  // The listener refers to locals of this function, so it must be gone before they are. The client
  // is declared later and so is released while the listener still hears.
  const Tessaroc::ScopeExit stopHearing(
      [&] { Host::Console::RemoveListener(Host::Console::Source::MainThread, heard); });
  const Echo::Client client = Echo::Connect(options.route, fail);

  const double start = RealTimeSinceStart();
  double lastHeard = start;
  for (int sent = 0, answered = 0; answered < options.count;) {
    if (failure) throw Tessaroc::IoError(*failure);
    // The silence is counted from the start, so a client that never becomes ready ends here too.
    if (RealTimeSinceStart() - lastHeard > kLongestSilence) throw Tessaroc::IoError("no reply for 10 seconds");
    // With a window of 4, 10 sent and 6 answered, the loop waits for the next answer.
    while (client.isReady() && sent < options.count && sent - answered < InFlightLimit(options)) {
      netutils::CmdCheckup request;
      request.set_code(++sent);
      request.mutable_custommeasurements()->assign(Tessaroc::AsText(Tessaroc::Crypto::RandomBytes(options.size)));
      // The request is captured by copy, since the local one is gone when the reply comes.
      client.send(request, [&, request](const Message& reply) {
        lastHeard = RealTimeSinceStart();
        // Messages of different types can have equal bytes, so the type is compared as well.
        if (reply.GetDescriptor() == request.GetDescriptor() &&
            reply.SerializeAsString() == request.SerializeAsString()) {
          ++answered;
        } else {
          fail(Format("wrong reply to message {0}: a {1}", request.code(), reply.GetTypeName()));
        }
      });
    }
    // What a game's frame would do.
    Host::MainThread::RunPosted();
    client.update();
    std::this_thread::sleep_for(std::chrono::microseconds(10));
  }
  // The clock started once Connect had returned, so any wait for the client to become ready
  // counts: 100 messages in 0.5 seconds make 200 per second.
  std::cout << Format("{0} messages, {1:.0f} per second\n", options.count,
                      options.count / (RealTimeSinceStart() - start));
}

}  // namespace

int main(int argc, char** argv) {
  Host::FatalSignal::Install();
  Options options;
  CLI::App commandLine("Sends messages to an echo server and checks what comes back.", "wirelet_echo");
  commandLine.add_option("url", options.route.url, "tcp://, kcp://, http(s):// or ws(s)://")->required();
  commandLine.add_option("--count", options.count, "How many messages")->check(CLI::Range(1, INT_MAX));
  commandLine.add_option("--size", options.size, "Random bytes in each")->check(CLI::NonNegativeNumber);
  commandLine.add_option("--window", options.window, "How many at a time")->check(CLI::Range(1, INT_MAX));
  commandLine.add_flag("--gate", options.route.gate, "Go through a gate");
  commandLine.add_flag("--tlv", options.route.tlv, "Use type-length-value packets");
  commandLine.add_flag("--pipelined", options.route.pipelined, "Keep several HTTP requests in flight");
  commandLine.add_option("--compress", options.compress)->check(CLI::IsMember({"gzip", "snappy"}));
  commandLine.add_option("--key-file", options.keyFile, "Encrypt with the 32 bytes of this file");
  commandLine.footer("SSL_CERT_FILE names further certificates to trust.");

  const google::protobuf::LogSilencer quiet;
  // Declared outside the try block, so it runs after Run has released its client, whichever return
  // is taken.
  const Tessaroc::ScopeExit shutDown([] {
    Host::Lifecycle::RunShutdownActions();
    Tessaroc::DestroyGlobals();
  });
  try {
    commandLine.parse(argc, argv);
    if (const char* file = std::getenv("SSL_CERT_FILE")) Host::Tls::TrustCertificates(file);
    SetUpCodec(options);
    Run(options);
    return 0;
  } catch (const CLI::ParseError& error) {
    // A call for help also arrives as a ParseError, but with exit code 0.
    return commandLine.exit(error) == 0 ? 0 : 2;
  } catch (const std::exception& error) {
    std::cerr << "wirelet_echo: " << error.what() << '\n';
    return 1;
  }
}
