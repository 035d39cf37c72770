#pragma once

#include <exception>
#include <string>

#include "base/bytes.h"
#include "base/shared_event.h"

namespace Tessaroc::MorvaWebSocket::Runtime {

enum class WebSocketState : uint16_t { Connecting, Open, Closing, Closed };
enum class Opcode : uint8_t { Cont = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

enum class CloseStatusCode : uint16_t {
  Normal = 1000,
  Away,
  ProtocolError,
  UnsupportedData,
  Undefined,
  NoStatus,
  Abnormal,
  InvalidData,
  PolicyViolation,
  TooBig,
  MandatoryExtension,
  ServerError,
  TlsHandshakeFailure = 1015,
  Unknown = 65534,
};

struct OpenEventArgs {};

struct CloseEventArgs {
  CloseEventArgs() = default;
  CloseEventArgs(uint16_t code, std::string reason = {}) : Code(code), Reason(std::move(reason)) {}
  CloseEventArgs(CloseStatusCode code, std::string reason = {})
      : CloseEventArgs(static_cast<uint16_t>(code), std::move(reason)) {}

  /// Unknown for a code that has no name.
  CloseStatusCode StatusCode() const {
    using enum CloseStatusCode;
    const CloseStatusCode code{Code};
    return (code >= Normal && code <= ServerError) || code == TlsHandshakeFailure ? code : Unknown;
  }

  uint16_t Code = 0;
  std::string Reason;
  bool WasClean = false;  ///< Never set.
};

struct ErrorEventArgs {
  explicit ErrorEventArgs(std::string message, std::exception_ptr exception = nullptr)
      : Message(std::move(message)), Exception(std::move(exception)) {}

  std::string Message;
  std::exception_ptr Exception;  ///< Empty in the events of the sockets, which pass the message alone.
};

struct MessageEventArgs {
  std::string_view Data() const { return AsText(RawData); }
  bool IsText() const { return Opcode == Opcode::Text; }
  bool IsBinary() const { return Opcode == Opcode::Binary; }
  bool IsPing() const { return Opcode == Opcode::Ping; }

  Runtime::Opcode Opcode;
  Bytes RawData;
};

/// A client WebSocket that can connect again once it has closed. It is held by shared_ptr; letting it go cuts the
/// connection without an event.
class IWebSocket {
 public:
  template <class Args>
  using SocketEvent = SharedEvent<void(IWebSocket& sender, const Args&)>;

  virtual ~IWebSocket() = default;

  /// Raises the error "socket is busy." while there is a connection, from inside the call.
  virtual void ConnectAsync() = 0;
  /// Starts the closing handshake with code 1000. Unless the socket is open, it raises an error instead, later and on
  /// the thread of the socket's other events, as every other error is.
  virtual void CloseAsync() = 0;

  // A message waits for a connection to open, and is lost when an open one ends first; one given while the socket
  // closes raises an error.
  virtual void SendAsync(Bytes bytes) = 0;
  virtual void SendAsync(std::string_view text) = 0;

  virtual std::string Address() const = 0;
  virtual WebSocketState ReadyState() const = 0;

  SocketEvent<OpenEventArgs> OnOpen;
  /// With the peer's code and reason; after an error, with 1006 and that error.
  SocketEvent<CloseEventArgs> OnClose;
  SocketEvent<ErrorEventArgs> OnError;
  SocketEvent<MessageEventArgs> OnMessage;

 protected:
  void Raise(const OpenEventArgs& args) { OnOpen(*this, args); }
  void Raise(const CloseEventArgs& args) { OnClose(*this, args); }
  void Raise(const ErrorEventArgs& args) { OnError(*this, args); }
  void Raise(const MessageEventArgs& args) { OnMessage(*this, args); }
};

}  // namespace Tessaroc::MorvaWebSocket::Runtime
