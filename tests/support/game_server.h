#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/process.h"

namespace Testing {

/// tests/peers/game_server.py, started with these options, on loopback ports of its own.
class GameServer {
 public:
  explicit GameServer(std::vector<std::string> options = {});

  int Port(const std::string& scheme) const { return m_ports.at(scheme); }
  std::string Url(const std::string& scheme, std::string_view path = "/") const;

 private:
  Process m_process;
  std::map<std::string, int> m_ports;
};

}  // namespace Testing
