/*
 * Puts the polled, callback and blocking faces on top of Exchange, which holds the state of one
 * request. A face makes its exchange and hands it to Carry, except that a Transfer for a file in
 * the host's own folders is answered on the main thread. Transfer and Send learn of the end
 * through onFinished, which has to be set before the start, because Carry may finish a bad request
 * inside the call. Stream waits on the exchange itself.
 */
#include "host/net/http.h"

#include "base/file.h"
#include "base/text.h"
#include "host/net/http_exchange.h"
#include "host/system/main_thread.h"
#include "host/system/package.h"

namespace Host::Http {

using namespace Tessaroc;
using Detail::Exchange;

namespace {

// A transfer is emptied once a frame, a stream all the time.
constexpr size_t kTransferWindow = 8 << 20;
constexpr size_t kStreamWindow = 256 << 10;

// An address that came from the network may begin with a slash too, so not every path will do.
bool IsOwnFile(const std::string& path) {
  for (const std::string& folder : {Package::DataFolder(), Package::PersistentFolder()}) {
    // The added slash keeps a sibling such as /database/x from passing for a file in /data. The
    // rest keeps its leading slash, so /data/a.txt is tested as /a.txt.
    if (path.starts_with(folder + "/") && StaysInsideFolder(path.substr(folder.size()))) return true;
  }
  return false;
}

void AnswerFromFile(Exchange& exchange) {
  if (exchange.IsCancelled()) return exchange.Finish(Failure::Cancelled, "the request was cancelled");
  const std::string& path = exchange.Asked().url;
  try {
    // The size first, so that a file past the bound is never read.
    const std::optional<uint64_t> size = FileExists(path) ? FileSize(path) : std::nullopt;
    // A size past the bound makes SetHeaders return false, so the file is not read. The exchange
    // keeps the reason and puts it in place of the None given below.
    if (exchange.SetHeaders(size ? 200 : 404, {{"Content-Length", std::to_string(size.value_or(0))}}) && size) {
      exchange.Offer(ReadFile(path));
    }
  } catch (const IoError& error) {
    return exchange.Finish(Failure::ConnectionClosed, error.what());
  }
  exchange.Finish(Failure::None);
}

std::shared_ptr<Exchange> StartStream(Request request) {
  auto exchange = std::make_shared<Exchange>(std::move(request), kStreamWindow);
  Carry(exchange);
  return exchange;
}

}  // namespace

std::optional<std::string> Response::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

bool IsValidHeader(std::string_view name, std::string_view value) {
  const auto isToken = [](char c) { return c > ' ' && c < 0x7f && !Contains("\"(),/:;<=>?@[\\]{}", {&c, 1}); };
  // The explicit length of 3 keeps the NUL in the set; a plain literal would end before it.
  return !name.empty() && std::ranges::all_of(name, isToken) &&
         value.find_first_of(std::string_view("\r\n\0", 3)) == value.npos;
}

Transfer::Transfer(Request request, Body body)
    : m_exchange(std::make_shared<Exchange>(std::move(request),
                                            body == Body::Pieces ? std::optional(kTransferWindow) : std::nullopt)) {
  if (IsOwnFile(Url())) {
    // The flag is shared, so it outlives a Transfer that is destroyed early. This callback already
    // runs as posted work and sets it directly; the other one may run on the carrier's thread and
    // has to post.
    m_exchange->onFinished = [done = m_done] { *done = true; };
    MainThread::Post([exchange = m_exchange] { AnswerFromFile(*exchange); });
  } else {
    m_exchange->onFinished = [done = m_done] { MainThread::Post([done] { *done = true; }); };
    Carry(m_exchange);
  }
}

Transfer::~Transfer() { Cancel(); }

const std::string& Transfer::Url() const { return m_exchange->Asked().url; }
int Transfer::Status() const { return m_exchange->Status(); }
uint64_t Transfer::ReceivedBytes() const { return m_exchange->ReceivedBytes(); }
double Transfer::Progress() const { return m_exchange->Progress(); }
void Transfer::Cancel() { m_exchange->Cancel(); }

Bytes Transfer::TakeBytes() {
  Bytes piece;
  m_exchange->Take(piece);
  return piece;
}

Response& Transfer::Result() {
  if (!IsDone()) throw InvalidOperationError("the transfer has not ended");
  return m_exchange->Finished();
}

void Call::Cancel() const {
  if (const auto exchange = m_exchange.lock()) exchange->Cancel();
}

Call Send(Request request, Delegate<void(Response&)> done) {
  const auto exchange = std::make_shared<Exchange>(std::move(request), std::nullopt);
  // The callback is moved on, so that what it captured is destroyed on the main thread.
  exchange->onFinished = [exchange, done = std::move(done)]() mutable {
    MainThread::Post([exchange, done = std::move(done)] { done(exchange->Finished()); });
  };
  // The exchange and its callback hold each other from here on, until Finish empties onFinished.
  Carry(exchange);
  Call call;
  call.m_exchange = exchange;
  return call;
}

Stream::Stream(Request request, std::stop_token stop)
    : m_exchange(StartStream(std::move(request))), m_onStop(std::move(stop), Action{m_exchange, &Exchange::Cancel}) {
  m_exchange->WaitForHeaders();
  // A failure behind good headers is left to Read, which first hands over what did arrive.
  if (const int status = Status(); status == 0 || status >= 400) {
    // A constructor that throws runs no destructor, so the request is cancelled here.
    m_exchange->Cancel();
    m_exchange->ThrowIfFailed();
  }
}

Stream::~Stream() { m_exchange->Cancel(); }

int Stream::Status() const { return m_exchange->Status(); }

ByteView Stream::Read() {
  m_exchange->WaitForBytes();
  m_exchange->Take(m_piece);
  // The wait ends with bytes or with the end of the exchange, so an empty piece means that nothing
  // more will come.
  if (m_piece.empty()) m_exchange->ThrowIfFailed();
  return m_piece;
}

}  // namespace Host::Http
