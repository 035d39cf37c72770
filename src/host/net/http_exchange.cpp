#include "host/net/http_exchange.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"

namespace Host::Http::Detail {

using namespace Tessaroc;

namespace {
constexpr uint64_t kLargestWholeBody = 1 << 30;
}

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
  return received / (m_length > m_received ? static_cast<double>(*m_length) : received + (m_length ? 1 : kGuessedRest));
}

void Exchange::Take(Bytes& piece) {
  std::unique_lock lock(m_mutex);
  const bool wasFull = IsFull();
  piece.clear();
  piece.swap(m_response.body);
  lock.unlock();
  if (wasFull) wakeCarrier();
}

void Exchange::Cancel() {
  std::unique_lock lock(m_mutex);
  if (m_finished) return;
  m_cancelled = true;
  lock.unlock();
  wakeCarrier();
}

void Exchange::WaitForHeaders() {
  std::unique_lock lock(m_mutex);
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

void Exchange::SetHeaders(int status, TextMap headers) {
  const std::lock_guard lock(m_mutex);
  m_response.status = status;
  m_response.headers = std::move(headers);
  m_length = ParseNumber<uint64_t>(m_response.Header("Content-Length").value_or(""));
  if (m_response.IsHttpError()) m_response.error = Described(Format("HTTP {0} {1}", status, StatusName(status)));
  m_changed.notify_all();
}

Exchange::Room Exchange::Offer(ByteView bytes) {
  std::unique_lock lock(m_mutex);
  if (IsFull()) return Room::Later;
  if (!m_window && m_length.value_or(m_received) > kLargestWholeBody) return Room::Never;
  m_response.body.insert(m_response.body.end(), bytes.begin(), bytes.end());
  m_received += bytes.size();
  lock.unlock();
  m_changed.notify_all();
  return Room::Enough;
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
  m_response.failure = failure;
  m_response.uploadedBytes = uploadedBytes;
  if (failure != Failure::None) m_response.error = Described(error);
  m_finished = true;
  lock.unlock();
  m_changed.notify_all();
  std::exchange(onFinished, nullptr)();
}

std::string Exchange::Described(std::string_view cause) const {
  std::string_view url = m_request.url;
  url = url.substr(0, url.find_first_of("?#"));
  const size_t scheme = url.find("://");
  const size_t authority = scheme == std::string_view::npos ? 0 : scheme + 3;
  std::string shown(url.substr(0, authority));
  const size_t credentials = url.substr(0, url.find('/', authority)).find('@', authority);
  shown += url.substr(credentials == std::string_view::npos ? authority : credentials + 1);
  // An address that could not be sent may hold line breaks.
  std::ranges::replace_if(
      shown, [](unsigned char c) { return c < ' ' || c == 0x7f; }, '?');
  return Format("{0}: {1}", shown, cause);
}

}  // namespace Host::Http::Detail
