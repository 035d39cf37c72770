/*
 * Runs a Python server as a child process and learns its ports from the first line it prints,
 * which it must print before the constructor can return.
 */
#include "support/game_server.h"

#include <stdexcept>

#include "base/format.h"
#include "base/text.h"
#include "support/folders.h"

namespace Testing {
namespace {

std::vector<std::string> ServerCommand(std::vector<std::string> options) {
  // -B keeps Python from writing bytecode files into the source tree.
  options.insert(options.begin(), {"/usr/bin/python3", "-B", SourcePath("tests/peers/game_server.py")});
  return options;
}

}  // namespace

GameServer::GameServer(std::vector<std::string> options) : m_process(ServerCommand(std::move(options))) {
  const std::string line = m_process.ReadLine().value_or("");
  // Any other first line counts as a failure, and the rest of the output joins the message.
  if (!line.starts_with("tcp=")) throw std::runtime_error("game_server.py: " + line + m_process.ReadToEnd());
  for (const std::string_view pair : Tessaroc::Split(line, ' ')) {
    const auto halves = Tessaroc::Split(pair, '=');
    // From "tcp=4001", Port("tcp") gives 4001.
    m_ports.emplace(halves.at(0), Tessaroc::ParseNumber<int>(halves.at(1)).value());
  }
}

std::string GameServer::Url(const std::string& scheme, std::string_view path) const {
  return Tessaroc::Format("{0}://127.0.0.1:{1}{2}", scheme, Port(scheme), path);
}

}  // namespace Testing
