#pragma once

#include <functional>
#include <string>

#include "wirelet/codec/protocol_types.h"

namespace Echo {

struct Route {
  std::string url;
  bool gate = false;
  bool tlv = false;
  bool pipelined = false;
};

/// Any of the protocol clients, as far as an echo needs it.
struct Client {
  std::function<bool()> isReady;
  std::function<void(const WireletHelper::Message&, WireletHelper::MessageHandler)> send;
  std::function<void()> update;
};

using OnFailure = std::function<void(const std::string& reason)>;

/// Starts the client that the address asks for. Throws ArgumentError for a route that none can take.
Client Connect(const Route& route, const OnFailure& fail);

}  // namespace Echo
