#include <unistd.h>

#include "base/format.h"
#include "boot_fixture.h"
#include "support/loopback.h"

namespace Testing {
namespace {

using Tessaroc::Format;
using testing::HasSubstr;

using SilentGate = BootFixture;

// The player's own clock runs here, so this takes the 15 s that the handshake is given.
TEST_F(SilentGate, EndsTheTourWithALineThatNamesIt) {
  Install();
  // Connections are taken in by the system's backlog, and never answered.
  const int gate = Loopback::Listen();
  const std::string address = Format("127.0.0.1:{0}", Loopback::PortOf(gate));
  MoveGate(address);

  const Outcome outcome = RunProgram({BuildPath("bin/player"), "--package", app.PackageFolder(), "--data",
                                      folder + "/played", "--headless", "--click", "Set sail", "--quit-in", "Game"});
  close(gate);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.output, HasSubstr(Format("Failed: The gate of tcp://{0} refused with ConnectError: the gate {0} "
                                               "did not answer the handshake within 15 s",
                                               address)));
}

}  // namespace
}  // namespace Testing
