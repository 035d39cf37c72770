#pragma once

#include <condition_variable>
#include <mutex>

#include "host/net/http.h"

namespace Host::Http::Detail {

/// One request and its answer, shared by the face that made it and the thread that carries it.
class Exchange {
 public:
  /// With a `window`, the body is taken in pieces and no more than that is buffered.
  Exchange(Request request, std::optional<size_t> window) : m_request(std::move(request)), m_window(window) {}

  const Request& Asked() const { return m_request; }

  // Set before the exchange starts. Both run on any thread, without the lock.
  Tessaroc::Action wakeCarrier;
  Tessaroc::Action onFinished;

  // For the face.
  int Status() const;
  uint64_t ReceivedBytes() const;
  double Progress() const;
  void Take(Tessaroc::Bytes& piece);
  void Cancel();
  void WaitForHeaders();
  void WaitForBytes();

  /// Throws IoError after a failure or an error status.
  void ThrowIfFailed() const;

  /// Once finished, the response is the face's alone.
  Response& Finished() { return m_response; }

  // For the carrier.
  enum class Room { Enough, Later, Never };
  /// False when the answer is refused: its length is no number, or lies past the body's bound.
  bool SetHeaders(int status, Tessaroc::TextMap headers);
  /// Never once the bytes would pass the body's bound.
  Room Offer(Tessaroc::ByteView bytes);
  /// The same; a whole body is taken over instead of copied.
  Room Offer(Tessaroc::Bytes&& bytes);
  bool HasRoom() const;
  bool IsCancelled() const;
  /// A refusal, once made, is the failure reported.
  void Finish(Failure failure, std::string error = {}, uint64_t uploadedBytes = 0);

 private:
  bool IsFull() const { return m_window && m_response.body.size() >= *m_window; }
  std::optional<uint64_t> Bound() const;
  std::optional<std::string> ProblemWithLength() const;
  void MakeRoom(size_t count);
  /// Puts the address before `cause`, without the credentials, query and fragment, which may hold secrets.
  std::string Described(std::string_view cause) const;

  const Request m_request;
  const std::optional<size_t> m_window;

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  Response m_response;
  std::optional<uint64_t> m_length;
  uint64_t m_received = 0;
  bool m_cancelled = false;
  bool m_finished = false;
  std::optional<std::pair<Failure, std::string>> m_refusal;
};

/// Hands the exchange to the HTTP thread, which starts on first use. It is always finished in the end.
void Carry(const std::shared_ptr<Exchange>& exchange);

}  // namespace Host::Http::Detail
