#pragma once

#include <string_view>

// Blocking TCP sockets on 127.0.0.1, as descriptors.
namespace Testing::Loopback {

/// Listens on a port that the system picks.
int Listen();
int PortOf(int socket);

/// A port that nobody listened on a moment ago.
int FreePort();

/// -1 when the connection is refused.
int Connect(int port);

/// False once the peer is gone.
bool SendAll(int socket, std::string_view bytes);

}  // namespace Testing::Loopback
