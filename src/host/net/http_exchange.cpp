/*
 * Keeps the state of one request between the side that brings the answer and the face that reads
 * it, under one mutex. Headers and bytes come in through SetHeaders and Offer, and Take empties
 * the body, which makes room again when the window was full. A refused length or body is noted in
 * m_refusal, and Finish later reports it in place of the cause it is given. Callbacks are called
 * after the mutex is released, since they may come back to the exchange.
 */
#include "host/net/http_exchange.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"

namespace Host::Http::Detail {

using namespace Tessaroc;

int Exchange::Status() const {
  const std::lock_guard lock(m_mutex);
  return m_response.status;
}

uint64_t Exchange::ReceivedBytes() const {
  const std::lock_guard lock(m_mutex);
  return m_received;
}

double Exchange::Progress() const {
  constexpr double kGuessedRest = 1 << 20;
  const std::lock_guard lock(m_mutex);
  if (m_finished && !m_response.IsNetworkError()) return 1;
  const auto received = static_cast<double>(m_received);
  // 50 of 200 bytes give 0.25. Without a length, 1 MiB received gives 0.5. Once the stated length
  // is reached, the extra 1 keeps the result just below 1 until Finish.
  return received / (m_length > m_received ? static_cast<double>(*m_length) : received + (m_length ? 1 : kGuessedRest));
}

void Exchange::Take(Bytes& piece) {
  std::unique_lock lock(m_mutex);
  const bool wasFull = IsFull();
  piece.clear();
  // The caller's old buffer goes back into the exchange, so a reader that passes the same piece
  // again reuses its memory.
  piece.swap(m_response.body);
  lock.unlock();
  // A job is paused only when Offer found the window full, so otherwise there is nobody to wake.
  if (wasFull) wakeCarrier();
}

void Exchange::Cancel() {
  std::unique_lock lock(m_mutex);
  if (m_finished) return;
  // This is only a request: the carrier sees the flag and calls Finish. An exchange that has
  // already ended keeps its result.
  m_cancelled = true;
  lock.unlock();
  wakeCarrier();
}

void Exchange::WaitForHeaders() {
  std::unique_lock lock(m_mutex);
  // Without the test for the end, a request that fails before its headers would block its thread
  // forever.
  m_changed.wait(lock, [&] { return m_finished || m_response.status != 0; });
}

void Exchange::WaitForBytes() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [&] { return m_finished || !m_response.body.empty(); });
}

void Exchange::ThrowIfFailed() const {
  const std::lock_guard lock(m_mutex);
  if (m_response.IsError()) throw IoError(m_response.error);
}

bool Exchange::SetHeaders(int status, TextMap headers) {
  const std::lock_guard lock(m_mutex);
  m_response.status = status;
  m_response.headers = std::move(headers);
  const std::optional<std::string> stated = m_response.Header("Content-Length");
  m_length = ParseNumber<uint64_t>(stated.value_or(""));
  if (m_response.IsHttpError()) m_response.error = Described(Format("HTTP {0} {1}", status, StatusName(status)));
  // A missing length is fine and leaves m_length empty; one that is stated but cannot be read is
  // an error.
  if (stated && !m_length) {
    m_refusal.emplace(Failure::ProtocolError, Format("the unreadable length \"{0}\"", *stated));
  } else if (const auto problem = ProblemWithLength()) {
    m_refusal.emplace(Failure::TooLarge, *problem);
  }
  m_changed.notify_all();
  return !m_refusal;
}

Exchange::Room Exchange::Offer(ByteView bytes) {
  std::unique_lock lock(m_mutex);
  // Looks at what is held and not at the new piece, so the body may pass the window by part of a
  // piece.
  if (IsFull()) return Room::Later;
  // m_received includes bytes already taken, so the bound covers the whole body. With a bound of
  // 100 and 90 received, a piece of 20 is refused entirely.
  if (const auto bound = Bound(); bound && m_received + bytes.size() > *bound) {
    m_refusal.emplace(Failure::TooLarge, Format("the body passes its bound of {0} bytes", *bound));
    return Room::Never;
  }
  MakeRoom(bytes.size());
  m_response.body.insert(m_response.body.end(), bytes.begin(), bytes.end());
  m_received += bytes.size();
  lock.unlock();
  m_changed.notify_all();
  return Room::Enough;
}

Exchange::Room Exchange::Offer(Bytes&& bytes) {
  std::unique_lock lock(m_mutex);
  if (m_received != 0 || !m_response.body.empty() || IsFull()) {
    // The other overload locks the same mutex itself.
    lock.unlock();
    return Offer(ByteView(bytes));
  }
  if (const auto bound = Bound(); bound && bytes.size() > *bound) {
    m_refusal.emplace(Failure::TooLarge, Format("the body passes its bound of {0} bytes", *bound));
    return Room::Never;
  }
  m_received = bytes.size();
  m_response.body = std::move(bytes);
  lock.unlock();
  m_changed.notify_all();
  return Room::Enough;
}

std::optional<uint64_t> Exchange::Bound() const {
  if (m_request.largestBody) return m_request.largestBody;
  return m_window ? std::nullopt : std::optional(kLargestWholeBody);
}

// The stated length of an answer without a body, as to HEAD, is that of what a GET would bring.
std::optional<std::string> Exchange::ProblemWithLength() const {
  const auto bound = Bound();
  const bool hasBody = m_request.method != "HEAD" && m_response.status != 204 && m_response.status != 304;
  // An empty m_length compares as less than any bound, so an unknown length passes here and is
  // left to Offer.
  if (!hasBody || !bound || m_length <= bound) return std::nullopt;
  return Format("a length of {0} bytes, past its bound of {1}", *m_length, *bound);
}

// Growth stops at the bound and at the stated length, so that a doubling never takes more than may arrive.
void Exchange::MakeRoom(size_t count) {
  Bytes& body = m_response.body;
  if (body.size() + count <= body.capacity()) return;
  uint64_t most = std::max<uint64_t>(body.capacity() * 2, body.size() + count);
  // These bytes were already taken, but the bound and the length count them. With 1000 received,
  // 200 in the body and a bound of 1200, the buffer may grow to 400.
  const uint64_t held = m_received - body.size();
  if (const auto bound = Bound()) most = std::min(most, *bound - held);
  // Skipped when more arrives than was stated, where the length would leave too little room.
  if (m_length >= m_received + count) most = std::min(most, *m_length - held);
  body.reserve(static_cast<size_t>(most));
}

bool Exchange::HasRoom() const {
  const std::lock_guard lock(m_mutex);
  return !IsFull();
}

bool Exchange::IsCancelled() const {
  const std::lock_guard lock(m_mutex);
  return m_cancelled;
}

void Exchange::Finish(Failure failure, std::string error, uint64_t uploadedBytes) {
  std::unique_lock lock(m_mutex);
  if (m_refusal) std::tie(failure, error) = *std::exchange(m_refusal, std::nullopt);
  m_response.failure = failure;
  m_response.uploadedBytes = uploadedBytes;
  if (failure != Failure::None) m_response.error = Described(error);
  m_finished = true;
  lock.unlock();
  m_changed.notify_all();
  // Emptied before the call, so that what the callback captured, in Send the exchange itself, is
  // let go afterwards.
  std::exchange(onFinished, nullptr)();
}

std::string Exchange::Described(std::string_view cause) const {
  std::string_view url = m_request.url;
  url = url.substr(0, url.find_first_of("?#"));
  const size_t scheme = url.find("://");
  const size_t authority = scheme == std::string_view::npos ? 0 : scheme + 3;
  std::string shown(url.substr(0, authority));
  // The search stops at the first slash, so an @ in the path stays. From name:word@host/a?k=1 only
  // host/a is shown, which keeps credentials and the query out of error texts.
  const size_t credentials = url.substr(0, url.find('/', authority)).find('@', authority);
  shown += url.substr(credentials == std::string_view::npos ? authority : credentials + 1);
  // An address that could not be sent may hold line breaks.
  std::ranges::replace_if(
      shown, [](unsigned char c) { return c < ' ' || c == 0x7f; }, '?');
  return Format("{0}: {1}", shown, cause);
}

}  // namespace Host::Http::Detail
