#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace Host {

/// The numeric addresses of a host, at least one. Blocks; throws IoError.
std::vector<std::string> ResolveHost(const std::string& host);

/// One client connection, usable from any thread. Destroying it closes the connection and drops what the system has not
/// yet taken.
class Socket {
 public:
  /// The most that one receive hands over.
  static constexpr size_t kReceiveSize = 65540;

  /// Called on the I/O thread, never from inside a call to the socket. A call that is under way may still arrive after
  /// the socket was destroyed.
  class Listener {
   public:
    virtual void OnConnected() = 0;
    virtual void OnConnectFailed(const std::string& error) = 0;
    /// The next bytes or datagram. None means that the peer has closed, and nothing more is received.
    virtual void OnReceived(Tessaroc::ByteView bytes) = 0;
    virtual void OnReceiveFailed(const std::string& error) = 0;
    virtual void OnSendFailed(const std::string& error) = 0;

   protected:
    ~Listener() = default;
  };

  /// Tries the addresses in turn. Writes are not delayed. Throws ArgumentError for a bad address or port.
  static std::unique_ptr<Socket> ConnectTcp(const std::vector<std::string>& addresses, int port,
                                            std::weak_ptr<Listener> listener);

  /// Only fixes the peer: nothing is sent.
  static std::unique_ptr<Socket> ConnectUdp(const std::string& address, int port, std::weak_ptr<Listener> listener);

  /// Destroying the socket closes it too.
  virtual ~Socket() = default;

  /// Closes the connection as destroying the socket would, but throws when the close cannot be handed to the I/O
  /// thread; the destructor then tries again. Not for two threads at once.
  virtual void Close() = 0;

  /// Never blocks. Sends go out whole and in order, over UDP as one datagram each. Throws InvalidOperationError before
  /// the connection is made.
  virtual void Send(Tessaroc::ByteView bytes) = 0;
};

}  // namespace Host
