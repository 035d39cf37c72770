#pragma once

#include <boost/describe/enum.hpp>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/delegate.h"
#include "base/ordered_map.h"
#include "host/net/pace.h"

/// HTTP and HTTPS, with three faces on one set of kept-alive connections: Transfer is polled, Send calls back, and
/// Stream blocks. Certificates are always verified, redirects are followed, and a body that ends early is a failure.
namespace Host::Http {

namespace Detail {
class Exchange;
}

inline constexpr uint64_t kLargestWholeBody = 64 << 20;

struct Request {
  std::string url;
  std::string method = "GET";
  Tessaroc::TextMap headers;  ///< "Content-Length" is always our own.
  Tessaroc::Bytes body;
  bool expectContinue = false;

  // Limits on the host's clock; zero means none.
  Clock::Duration timeout{};        ///< For the whole exchange.
  Clock::Duration headerTimeout{};  ///< Until the status is known.
  Clock::Duration stallTimeout{};   ///< Without a byte received.
  /// For the body, from the status on: this, and a second more for each kSlowestPace bytes that have come. Time in
  /// which the reader of pieces holds the body back does not count.
  Clock::Duration bodyTimeout{};

  /// The most body bytes that the answer may bring. Past it, and at once for a stated length above it, the exchange
  /// fails with TooLarge before the bytes are held. Without it, a body collected whole may reach kLargestWholeBody and
  /// one taken in pieces has no bound but the window that holds it.
  std::optional<uint64_t> largestBody;
};

/// Why an exchange broke off. An error status is no such failure.
BOOST_DEFINE_ENUM_CLASS(Failure, None, InvalidRequest, NameResolutionFailure, ConnectFailure, TrustFailure,
                        ConnectionClosed, ProtocolError, TooLarge, Timeout, Cancelled)

struct Response {
  int status = 0;             ///< 0 until the headers have arrived.
  Tessaroc::TextMap headers;  ///< The first value of each, named as the server spelled it.
  Tessaroc::Bytes body;
  uint64_t uploadedBytes = 0;
  Failure failure = Failure::None;
  std::string error;  ///< The address, and the failure or the error status; empty without either.

  bool IsNetworkError() const { return failure != Failure::None; }
  bool IsHttpError() const { return status >= 400; }
  bool IsError() const { return IsNetworkError() || IsHttpError(); }

  /// Ignores the case of `name`.
  std::optional<std::string> Header(std::string_view name) const;
};

/// False for a header that would fail its request: a name that is no token, or CR, LF or NUL in the value.
bool IsValidHeader(std::string_view name, std::string_view value);

/// The reason phrase without spaces, as in "NotFound"; the number for a status that has none.
std::string StatusName(int status);

/// The polled face, for the main thread. It is sent on construction, cancelled on destruction, and turns done as posted
/// work, so never inside the call that starts it. The address may also be the path of a file in the package or the
/// persistent folder, which answers 200 or 404.
class Transfer {
 public:
  enum class Body {
    Whole,   ///< Collected for Result.
    Pieces,  ///< Handed over by TakeBytes; the transfer waits while too much lies untaken.
  };

  explicit Transfer(Request request, Body body = Body::Whole);
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer();

  const std::string& Url() const;
  bool IsDone() const { return *m_done; }

  /// Known before the first byte of the body; 0 until then.
  int Status() const;
  uint64_t ReceivedBytes() const;

  /// From 0 to 1. It moves whenever bytes arrive, also when the length is unknown.
  double Progress() const;

  /// The bytes that have arrived since the last call. After IsDone, one more call gives the rest.
  Tessaroc::Bytes TakeBytes();

  /// Throws InvalidOperationError before IsDone. The body holds what was not taken.
  Response& Result();

  void Cancel();

 private:
  std::shared_ptr<Detail::Exchange> m_exchange;
  std::shared_ptr<bool> m_done = std::make_shared<bool>(false);
};

/// Names a request made by Send. Dropping it changes nothing, and it is harmless once the request has ended.
class Call {
 public:
  Call() = default;

  /// The callback still runs: with Failure::Cancelled, unless the exchange had already ended.
  void Cancel() const;

 private:
  friend Call Send(Request, Tessaroc::Delegate<void(Response&)>);
  std::weak_ptr<Detail::Exchange> m_exchange;
};

/// The asynchronous face, for the main thread. `done` runs once, as posted work.
Call Send(Request request, Tessaroc::Delegate<void(Response&)> done);

/// The blocking face, for worker threads. Every failure, a stop included, throws IoError.
class Stream {
 public:
  /// Waits for the headers. An error status throws too.
  explicit Stream(Request request, std::stop_token stop = {});
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream();

  int Status() const;

  /// Waits for the next piece of the body, which is valid until the next call. Empty at the end.
  Tessaroc::ByteView Read();

 private:
  std::shared_ptr<Detail::Exchange> m_exchange;
  std::stop_callback<Tessaroc::Action> m_onStop;
  Tessaroc::Bytes m_piece;
};

}  // namespace Host::Http
