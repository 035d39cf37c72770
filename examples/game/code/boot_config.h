#pragma once

#include <string>
#include <vector>

#include "base/global.h"

namespace Game::Origin {

/// What the shell tells the game before it starts it.
struct BootConfig {
  static BootConfig& Current() { return Tessaroc::Global<BootConfig>(); }

  std::string channel;
  bool guide = false;
  std::string serverUrl;
  std::string owner;
  bool jumpLogin = false;
  bool usingGate = false;
  std::string injectEnv;
  std::vector<std::vector<std::string>> servers;
};

}  // namespace Game::Origin
