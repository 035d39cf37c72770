/*
 * Answers HTTP requests on loopback and spoils the answers as a test has scripted. One thread
 * accepts connections and gives each a thread of its own, which reads a request, takes the next
 * fault for its path, builds the proper reply and then sends it damaged, late or in part. Files,
 * handlers, scripts, recorded requests and open connections share one mutex, while releases and
 * the endless byte count are atomic. Stopping shuts the listener, then the connections, and joins
 * the threads.
 */
#include "support/faulty_server.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "host/system/clock.h"
#include "support/loopback.h"

namespace Testing {

using namespace Tessaroc;
using Fault = FaultyServer::Fault;

namespace {

std::string Unescape(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape needs two characters after the sign, so the sign in "100%" stays as it is, while
    // "%41" becomes "A".
    const bool escaped = text[i] == '%' && i + 2 < text.size();
    plain += escaped ? static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)) : text[i];
    if (escaped) i += 2;
  }
  return plain;
}

bool ReceiveMore(int connection, std::string& text) {
  char buffer[16384];
  // Zero means that the peer closed its side and a negative count is an error; both end the
  // request.
  const ssize_t count = TEMP_FAILURE_RETRY(recv(connection, buffer, sizeof buffer, 0));
  if (count > 0) text.append(buffer, count);
  return count > 0;
}

std::optional<FaultyServer::Request> ReadRequest(int connection) {
  std::string text;
  while (!Contains(text, "\r\n\r\n")) {
    if (!ReceiveMore(connection, text)) return std::nullopt;
  }
  const size_t headEnd = text.find("\r\n\r\n");
  // Lines end in "\r\n", so each piece keeps its '\r'. On the request line that falls into the
  // third word, which is not used further.
  const auto lines = Split(std::string_view(text).substr(0, headEnd), '\n');
  const auto words = Split(lines[0], ' ');
  if (words.size() != 3) return std::nullopt;
  const auto target = Split(words[1], '?');
  FaultyServer::Request request{std::string(words[0]), Unescape(target[0]),
                                std::string(target.size() > 1 ? target[1] : "")};
  for (const std::string_view line : std::span(lines).subspan(1)) {
    const size_t colon = line.find(':');
    request.headers[ToLower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
  }
  // A client that sent this header may hold its body back until it is told to go on, so the answer
  // must precede the loop that reads the body.
  if (request.headers.Contains("expect")) Loopback::SendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
  // The last read may have run past the blank line; those bytes already belong to the body.
  request.body = text.substr(headEnd + 4);
  while (request.body.size() < ParseNumber<size_t>(request.Header("content-length")).value_or(0)) {
    if (!ReceiveMore(connection, request.body)) return std::nullopt;
  }
  return request;
}

FaultyServer::Reply Slice(const std::string& content, std::string_view range) {
  if (!range.starts_with("bytes=")) return {200, content};
  const auto ends = Split(range.substr(6), '-');
  const size_t first = ParseNumber<size_t>(ends.at(0)).value_or(0);
  // This also turns away every range of an empty content, for which size() - 1 below would wrap
  // around.
  if (first >= content.size()) return {416};
  // An end beyond the content is cut to its last byte: of 10 bytes, "bytes=4-20" yields first 4
  // and last 9, so 6 bytes and "bytes 4-9/10".
  const size_t last = std::min(ParseNumber<size_t>(ends.at(1)).value_or(SIZE_MAX), content.size() - 1);
  return {206,
          content.substr(first, last - first + 1),
          {{"Content-Range", Format("bytes {0}-{1}/{2}", first, last, content.size())}}};
}

std::string HeadOf(const FaultyServer::Reply& reply, bool withLength) {
  std::string head = Format("HTTP/1.1 {0} Scripted\r\nConnection: close\r\n", reply.status);
  // This is the length of the whole reply, also for HEAD and for a body that breaks off, so that
  // the client can tell that bytes are missing.
  if (withLength) head += Format("Content-Length: {0}\r\n", reply.body.size());
  for (const auto& [name, value] : reply.headers) head += Format("{0}: {1}\r\n", name, value);
  return head + "\r\n";
}

// A reset drops what is still unsent, so that goes first.
void ResetOnClose(int connection) {
  pollfd gone{connection, POLLRDHUP};
  // Polls for a millisecond at a time until the kernel has sent the queue or the client has hung
  // up.
  for (int unsent = 0; ioctl(connection, SIOCOUTQNSD, &unsent) == 0 && unsent > 0 && poll(&gone, 1, 1) == 0;) continue;
  // With a linger time of zero, the later close sends a reset instead of an orderly end.
  const linger abrupt{.l_onoff = 1, .l_linger = 0};
  setsockopt(connection, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
}

}  // namespace

std::string FaultyServer::Request::Header(std::string_view lowerCaseName) const {
  const std::string* value = headers.Find(lowerCaseName);
  return value ? *value : "";
}

// The acceptor is the last member declared, so its thread starts when all the state that it uses
// exists.
FaultyServer::FaultyServer(std::string root)
    : m_root(std::move(root)), m_listener(Loopback::Listen()), m_acceptor(&FaultyServer::Accept, this) {}

FaultyServer::~FaultyServer() {
  Stop();
  // Closed only after the join, so that the acceptor never accepts on a descriptor number that has
  // been given to something else.
  close(m_listener);
}

void FaultyServer::Stop() {
  m_stopping.request_stop();
  // Wakes the blocked accept with an error, which ends its loop. The joinable check then lets the
  // destructor repeat a Stop that a test has made.
  shutdown(m_listener, SHUT_RDWR);
  if (m_acceptor.joinable()) m_acceptor.join();
}

std::string FaultyServer::Url(std::string_view path) const {
  return Format("http://127.0.0.1:{0}{1}", Loopback::PortOf(m_listener), path);
}

void FaultyServer::Put(const std::string& path, std::string content) {
  const std::lock_guard lock(m_mutex);
  m_files[path] = std::move(content);
}

void FaultyServer::Handle(const std::string& path, std::function<Reply(const Request&)> handler) {
  const std::lock_guard lock(m_mutex);
  m_handlers[path] = std::move(handler);
}

void FaultyServer::Script(const std::string& path, std::vector<Fault> faults) {
  const std::lock_guard lock(m_mutex);
  // Replaces what is left of an earlier script for this path. The flag in the key tells HEAD
  // requests from the others.
  m_scripts[{path, false}].assign(faults.begin(), faults.end());
}

void FaultyServer::ScriptHead(const std::string& path, std::vector<Fault> faults) {
  const std::lock_guard lock(m_mutex);
  m_scripts[{path, true}].assign(faults.begin(), faults.end());
}

// A count instead of a flag: each connection compares it with the value it saw on arrival, so a
// release frees those that wait now and later ones wait afresh.
void FaultyServer::Release() { ++m_releases; }

std::vector<FaultyServer::Request> FaultyServer::Requests(std::string_view path) const {
  const std::lock_guard lock(m_mutex);
  std::vector<Request> found = m_requests;
  std::erase_if(found, [&](const Request& request) { return !path.empty() && request.path != path; });
  return found;
}

void FaultyServer::Accept() {
  std::vector<std::jthread> threads;
  for (int connection; (connection = TEMP_FAILURE_RETRY(accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC))) >= 0;) {
    // Held until the connection is listed and its thread begun, so that thread cannot take it off
    // the list before it is there.
    const std::lock_guard lock(m_mutex);
    m_connections.push_back(connection);
    threads.emplace_back([this, connection] {
      Serve(connection);
      // Unlisting and closing form one step under the lock, so the shutdown at the end never meets
      // a number that was closed and reused.
      const std::lock_guard closing(m_mutex);
      std::erase(m_connections, connection);
      close(connection);
    });
  }
  // Declared after `threads`, so it is released before they are joined; they need the mutex to
  // unlist their connections.
  const std::lock_guard lock(m_mutex);
  for (const int connection : m_connections) shutdown(connection, SHUT_RDWR);
}

// Faults that replace the reply come first. After them a file that was put wins over a handler,
// and a handler over the root folder.
FaultyServer::Reply FaultyServer::Answer(const Request& request, const Fault& fault) const {
  if (fault.kind == Fault::ErrorPage || fault.kind == Fault::EndlessError) {
    return {static_cast<int>(fault.number), "<html>Something went wrong</html>"};
  }
  if (fault.kind == Fault::Redirect) return {302, "moved", {{"Location", fault.location}}};
  const std::string range = fault.kind == Fault::IgnoreRange ? "" : request.Header("range");
  std::unique_lock lock(m_mutex);
  if (const auto file = m_files.find(request.path); file != m_files.end()) return Slice(file->second, range);
  if (const auto found = m_handlers.find(request.path); found != m_handlers.end()) {
    // Copied, and called without the lock, so that a handler may call Put or Requests, which take
    // the same mutex.
    const auto handler = found->second;
    lock.unlock();
    return handler(request);
  }
  if (!m_root.empty() && FileExists(m_root + request.path)) return Slice(ReadTextFile(m_root + request.path), range);
  return {404, "<html>Not found</html>"};
}

// False when the client left, or the server is ending.
bool FaultyServer::AwaitRelease(int connection, int releases) const {
  pollfd gone{connection, POLLRDHUP};
  while (m_releases == releases) {
    // A shutdown by the acceptor shows here as well, so Stop also ends this wait.
    if (poll(&gone, 1, 5) > 0) return false;
  }
  return true;
}

void FaultyServer::SendEndlessly(int connection, uint64_t sent) {
  const std::string more(64 << 10, 'z');
  while (sent < kEndlessLimit && Loopback::SendAll(connection, more)) sent += more.size();
  // Raises the shared maximum without a lock. A failed exchange reloads `most`, so the loop ends
  // as soon as another connection has stored as much or more.
  for (uint64_t most = m_mostEndless; most < sent && !m_mostEndless.compare_exchange_weak(most, sent);) continue;
}

// The host's clock stands still between a test's steps, so it is read each millisecond, and a client that has gone
// ends the drip at once instead of at a send that may never come.
void FaultyServer::Drip(int connection, std::string_view body, size_t piece, Host::Clock::Duration arrived) const {
  pollfd gone{connection, POLLRDHUP};
  Host::Clock::Duration next = arrived;
  for (size_t sent = 0; sent < body.size(); sent += piece) {
    // Each due time builds on the last one, not on the present: 10 bytes in pieces of 4 are due 2,
    // 4 and 6 seconds after arrival, and a clock stepped by 6 seconds at once lets all three go.
    for (next += std::chrono::seconds(2); Host::Clock::Monotonic() < next;) {
      if (m_stopping.stop_requested() || poll(&gone, 1, 1) > 0) return;
    }
    if (!Loopback::SendAll(connection, body.substr(sent, piece))) return;
  }
}

void FaultyServer::Serve(int connection) {
  const std::optional<Request> request = ReadRequest(connection);
  if (!request) return;
  const bool isHead = request->method == "HEAD";
  // Read before the request is recorded, so that a Release by a test that has just seen the
  // request is not missed.
  const int releases = m_releases;
  Fault fault;
  Host::Clock::Duration arrived{};
  {
    // Taking the fault and recording the request under one lock keeps the script in step with the
    // recorded order.
    const std::lock_guard lock(m_mutex);
    if (auto& script = m_scripts[{request->path, isHead}]; !script.empty()) {
      fault = script.front();
      script.pop_front();
    }
    // Read before the request is seen, so that a test that sees it and steps two seconds is due the first piece.
    if (fault.kind == Fault::Drip) arrived = Host::Clock::Monotonic();
    m_requests.push_back(*request);
  }
  if (fault.kind == Fault::Silence && !AwaitRelease(connection, releases)) return;

  Reply reply = Answer(*request, fault);
  // Inverts all eight bits, so 0x41 becomes 0xbe. A number past the end changes nothing. It must
  // come before `body` is taken, which is a view of the reply.
  if (fault.kind == Fault::FlippedByte && fault.number < reply.body.size()) reply.body[fault.number] ^= '\xff';
  const std::string_view body = isHead ? std::string_view() : reply.body;
  const bool breaksOff = fault.kind == Fault::Reset || fault.kind == Fault::EarlyClose || fault.kind == Fault::Stall;
  const bool drips = fault.kind == Fault::Drip;
  // With a Stall at 4, a body of 10 bytes sends 4 here, under a length of 10, and the other 6
  // after the release. A drip sends only the head here.
  const std::string_view first = body.substr(0, drips ? 0 : breaksOff ? fault.number : body.npos);
  const bool endless = fault.kind == Fault::Endless || fault.kind == Fault::EndlessError;
  const bool withLength = fault.kind != Fault::NoLength && !endless;
  Loopback::SendAll(connection, HeadOf(reply, withLength).append(first));
  if (endless && !isHead) SendEndlessly(connection, body.size());
  // A piece of zero bytes would never advance, hence at least one.
  if (drips) Drip(connection, body, std::max<size_t>(fault.number, 1), arrived);
  // EarlyClose needs no step here, as the connection is closed once this method returns.
  if (fault.kind == Fault::Reset) ResetOnClose(connection);
  if (fault.kind == Fault::Stall && AwaitRelease(connection, releases)) {
    Loopback::SendAll(connection, body.substr(first.size()));
  }
}

}  // namespace Testing
