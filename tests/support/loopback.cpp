/*
 * Wraps the IPv4 socket calls that the test servers and clients share, all bound to the loopback
 * address. Setting up a listener throws on failure, while connecting and sending report it by
 * their result.
 */
#include "support/loopback.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace Testing::Loopback {
namespace {

sockaddr_in Address(int port) {
  return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

}  // namespace

int Listen() {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the system choose; PortOf then reads the choice back.
  const sockaddr_in address = Address(0);
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listener, 128) != 0) {
    throw std::runtime_error("cannot listen on loopback");
  }
  return listener;
}

int PortOf(int socket) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

int FreePort() {
  const int listener = Listen();
  const int port = PortOf(listener);
  // The port is free again from here on, so a caller that binds it must be ready to find it taken.
  close(listener);
  return port;
}

int Connect(int port) {
  const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Address(port);
  if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return connection;
  close(connection);
  return -1;
}

bool SendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL, a send to a peer that has gone would raise SIGPIPE, which ends the
    // process by default.
    const ssize_t sent = TEMP_FAILURE_RETRY(send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    if (sent < 0) return false;
    // A send may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(sent);
  }
  return true;
}

}  // namespace Testing::Loopback
