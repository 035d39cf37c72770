/*
 * Moves all network exchanges with libcurl on a single thread. Carry checks a request and passes
 * it to the Carrier, which wraps it in a Job, queues that under a mutex and wakes the thread. The
 * loop takes in new jobs, lets libcurl work, finishes what has ended, and then cancels, resumes or
 * times out the rest before it sleeps until the next deadline. Headers and body reach the Exchange
 * through the Job's callbacks, and a full exchange pauses its transfer until the reader has made
 * room.
 */
#include <curl/curl.h>

#include <list>
#include <thread>

#include "base/format.h"
#include "base/global.h"
#include "base/text.h"
#include "host/net/http_exchange.h"
#include "host/net/trust.h"
#include "host/system/lifecycle.h"

namespace Host::Http::Detail {

using namespace Tessaroc;

namespace {

// These two are long because curl_easy_setopt and curl_multi_setopt are variadic and read a long;
// an int would not be converted.
constexpr long kMostRedirects = 32;
constexpr long kKeptConnections = 64;
constexpr size_t kLargestHead = 256 << 10;

std::optional<std::string> ProblemWith(const Request& request) {
  const std::string scheme = ToLower(request.url.substr(0, request.url.find("://")));
  // The address is tested as a header value, under a name that passes, to refuse CR, LF and NUL.
  if ((scheme != "http" && scheme != "https") || !IsValidHeader("Url", request.url)) {
    return "not an http or https address";
  }
  if (!IsValidHeader(request.method, "")) return "invalid method";
  for (const auto& [name, value] : request.headers) {
    if (!IsValidHeader(name, value)) return "invalid header";
  }
  return std::nullopt;
}

Failure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return Failure::None;
    case CURLE_URL_MALFORMAT:
      return Failure::InvalidRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
      return Failure::NameResolutionFailure;
    case CURLE_COULDNT_CONNECT:
      return Failure::ConnectFailure;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
      return Failure::TrustFailure;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return Failure::ConnectionClosed;
    case CURLE_WRITE_ERROR:
      // A callback that takes fewer bytes than it was given ends up here. A refusal noted in the
      // exchange replaces this result, so it stands by itself only for a head past kLargestHead.
      return Failure::TooLarge;
    case CURLE_OPERATION_TIMEDOUT:
      return Failure::Timeout;
    default:
      return Failure::ProtocolError;
  }
}

/// An exchange as libcurl sees it. After construction only the carrier's thread touches it.
class Job {
 public:
  // Runs on the thread that calls Add. libcurl is given the addresses of this job and of m_error,
  // so a job must stay where it was built, which is why it cannot be copied and lives in a list.
  explicit Job(std::shared_ptr<Exchange> exchange) : m_exchange(std::move(exchange)) {
    const Request& request = m_exchange->Asked();
    // libcurl copies string options, so the temporary may go after the call. The exceptions are
    // the request body and the header list.
    Set(CURLOPT_URL, ReplaceAll(request.url, " ", "%20").c_str());
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    Set(CURLOPT_MAXREDIRS, kMostRedirects);
    // A paused HTTP/2 stream is buffered without bound, and segments want connections of their own.
    Set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    // An empty proxy, unlike an unset one, also overrides the proxy variables of the environment.
    Set(CURLOPT_PROXY, "");
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_BUFFERSIZE, 64L << 10);
    Set(CURLOPT_ERRORBUFFER, m_error);
    Set(CURLOPT_HEADERFUNCTION, &OnHeader);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_WRITEFUNCTION, &OnBody);
    Set(CURLOPT_WRITEDATA, this);
    if (const std::string file = Tls::TrustedCertificates(); !file.empty()) Set(CURLOPT_CAINFO, file.c_str());
    SetMethod(request);
    SetHeaders(request);
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  ~Job() {
    // The handle goes first, since it still refers to the header list.
    curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_sentHeaders);
  }

  CURL* Easy() const { return m_easy; }
  bool IsCancelled() const { return m_exchange->IsCancelled(); }

  /// Fails only when the bytes that libcurl had held back are refused.
  CURLcode ResumeIfRoom() {
    if (!m_paused || !m_exchange->HasRoom()) return CURLE_OK;
    // Cleared before the call, because curl_easy_pause may deliver the held bytes at once through
    // OnBody, which may pause the job again.
    m_paused = false;
    m_lastByte = Clock::Monotonic();
    // A pause from 10 s to 14 s moves the body deadline back by 4 s, and the stall limit starts
    // afresh at 14 s.
    m_heldBack += m_lastByte - m_pausedAt;
    return curl_easy_pause(m_easy, CURLPAUSE_CONT);
  }

  Clock::Duration Deadline() const { return std::min(OwnDeadline(), BodyDeadline()); }

  /// What a time-out is put down to.
  const char* LateCause() const {
    return BodyDeadline() <= OwnDeadline() ? "the body came too slowly" : "the request timed out";
  }

  void Finish(Failure failure, std::string error) {
    curl_off_t uploaded = 0;
    curl_easy_getinfo(m_easy, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    m_exchange->Finish(failure, std::move(error), uploaded);
  }

  void Finish(CURLcode code) {
    if (code == CURLE_OK && !m_hasHeaders) return Finish(Failure::ConnectionClosed, "the headers ended early");
    // The text is passed on success too, but the exchange ignores it when the failure is None.
    Finish(FailureOf(code), *m_error ? m_error : curl_easy_strerror(code));
  }

 private:
  template <class T>
  void Set(CURLoption option, T value) {
    curl_easy_setopt(m_easy, option, value);
  }

  void SetMethod(const Request& request) {
    // As a mere custom method, HEAD would leave libcurl waiting for a body that does not come.
    if (request.method == "HEAD") return Set(CURLOPT_NOBODY, 1L);
    if (request.method == "GET") return;
    // The custom method replaces only the word that is sent; the post fields below still make
    // libcurl send a body.
    if (request.method != "POST") Set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // libcurl does not copy these bytes; they stay in the request, which the job keeps alive
    // through m_exchange. With a null pointer it would ask its read callback for the body, hence
    // the empty string.
    Set(CURLOPT_POSTFIELDS, request.body.empty() ? "" : AsText(request.body).data());
  }

  void SetHeaders(const Request& request) {
    const auto add = [&](const std::string& line) { m_sentHeaders = curl_slist_append(m_sentHeaders, line.c_str()); };
    bool hasType = false;
    for (const auto& [name, value] : request.headers) {
      hasType |= EqualsIgnoringCase(name, "Content-Type");
      // To libcurl, "Name;" is an empty header and "Name:" is none.
      if (!EqualsIgnoringCase(name, "Content-Length")) add(value.empty() ? name + ";" : name + ": " + value);
    }
    // A name with nothing after the colon stops libcurl from adding its own header: a form type
    // for a post here, and an Expect for a large body below.
    if (!hasType) add("Content-Type:");
    add(request.expectContinue && !request.body.empty() ? "Expect: 100-continue" : "Expect:");
    Set(CURLOPT_HTTPHEADER, m_sentHeaders);
  }

  static size_t OnHeader(char* data, size_t, size_t size, Job* job) {
    job->m_lastByte = Clock::Monotonic();
    // The sum runs over all heads of the exchange, redirects and interim answers included.
    // Returning anything but the given size makes libcurl abort.
    if ((job->m_headSize += size) > kLargestHead) return 0;
    // After the caller's head, further lines are trailers and are dropped. Trimming turns the line
    // break that closes a head into an empty line.
    if (!job->m_hasHeaders) job->ReadHeaderLine(Trim({data, size}));
    return job->m_refused ? 0 : size;
  }

  void ReadHeaderLine(std::string_view line) {
    if (line.empty()) return EndHead();
    const size_t colon = line.find(':');
    if (colon == line.npos || line.starts_with("HTTP/")) return;
    m_head.headers.TryAdd(line.substr(0, colon), std::string(Trim(line.substr(colon + 1))));
  }

  // The heads of interim answers and of redirects are not the caller's.
  void EndHead() {
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    // A 302 with a Location is followed and its head dropped, while a 304 without one is the
    // answer itself. A 100 fails the test for 200 below.
    const bool redirects = status / 100 == 3 && !m_head.Header("Location").value_or("").empty();
    m_hasHeaders = status >= 200 && !redirects;
    m_headersAt = Clock::Monotonic();
    if (m_hasHeaders) m_refused = !m_exchange->SetHeaders(static_cast<int>(status), std::move(m_head.headers));
    m_head.headers.clear();
  }

  static size_t OnBody(char* data, size_t, size_t size, Job* job) {
    job->m_lastByte = Clock::Monotonic();
    const Exchange::Room room = job->m_exchange->Offer(AsBytes({data, size}));
    // libcurl keeps the bytes of a paused call and offers them again later, so they are not
    // counted yet. A refusal returns 0, which aborts the transfer.
    job->m_paused = room == Exchange::Room::Later;
    if (job->m_paused) job->m_pausedAt = job->m_lastByte;
    if (room == Exchange::Room::Enough) job->m_bodyBytes += size;
    return job->m_paused ? CURL_WRITEFUNC_PAUSE : room == Exchange::Room::Enough ? size : 0;
  }

  Clock::Duration OwnDeadline() const {
    const Request& request = m_exchange->Asked();
    Clock::Duration deadline = Clock::Duration::max();
    // The earliest limit wins: a start at 100 s with a timeout of 30 s gives 130 s, but a last
    // byte at 110 s with a stall limit of 5 s gives 115 s.
    const auto limit = [&](Clock::Duration from, Clock::Duration allowed) {
      if (allowed > Clock::Duration::zero()) deadline = std::min(deadline, from + allowed);
    };
    limit(m_start, request.timeout);
    if (!m_hasHeaders) limit(m_start, request.headerTimeout);
    if (!m_paused) limit(m_lastByte, request.stallTimeout);
    return deadline;
  }

  Clock::Duration BodyDeadline() const {
    const Clock::Duration allowed = m_exchange->Asked().bodyTimeout;
    if (!m_hasHeaders || m_paused || allowed <= Clock::Duration::zero()) return Clock::Duration::max();
    // With headers at 5 s, 4 s held back and a bodyTimeout of 10 s, the deadline starts at 19 s
    // and moves on as bytes arrive.
    return m_headersAt + m_heldBack + AllowedTime(allowed, m_bodyBytes);
  }

  std::shared_ptr<Exchange> m_exchange;
  CURL* m_easy = curl_easy_init();
  curl_slist* m_sentHeaders = nullptr;
  char m_error[CURL_ERROR_SIZE] = "";
  Response m_head;
  size_t m_headSize = 0;
  bool m_hasHeaders = false;
  bool m_refused = false;
  bool m_paused = false;
  // Has to stay ahead of m_lastByte, which is initialized from it.
  Clock::Duration m_start = Clock::Monotonic();
  Clock::Duration m_lastByte = m_start;
  Clock::Duration m_headersAt{};
  Clock::Duration m_pausedAt{};
  Clock::Duration m_heldBack{};
  uint64_t m_bodyBytes = 0;
};

/// The thread that moves every exchange. It sleeps until a socket, a face or the clock has news.
class Carrier {
 public:
  Carrier() {
    [[maybe_unused]] static const CURLcode once = curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi.reset(curl_multi_init(), &curl_multi_cleanup);
    curl_multi_setopt(m_multi.get(), CURLMOPT_MAXCONNECTS, kKeptConnections);
    // A face may outlive the application.
    m_wake = [weak = std::weak_ptr(m_multi)] {
      if (const auto multi = weak.lock()) curl_multi_wakeup(multi.get());
    };
    // The poll sleeps by real time, so an advance of the host's clock must wake it to have the
    // deadlines looked at again.
    Clock::AddAdvanceListener(m_wake);
    m_thread = std::thread(&Carrier::Run, this);
    Lifecycle::AtShutdown({this, &Carrier::Stop});
  }
  ~Carrier() { Stop(); }

  void Add(const std::shared_ptr<Exchange>& exchange) {
    exchange->wakeCarrier = m_wake;
    // The job is built in a list of its own, outside the lock. Splicing then moves the node and
    // not the job, so the addresses given to libcurl hold.
    Jobs job;
    job.emplace_back(exchange);
    std::unique_lock lock(m_mutex);
    if (m_stopping) return job.front().Finish(Failure::Cancelled, "the application is ending");
    m_arrived.splice(m_arrived.end(), job);
    lock.unlock();
    m_wake();
  }

 private:
  using Jobs = std::list<Job>;

  void Stop() {
    // Stop runs at shutdown and again from the destructor; the second run finds no thread to join.
    if (!m_thread.joinable()) return;
    {
      const std::lock_guard lock(m_mutex);
      // Set under the mutex, so that Add either queues its job before the last Admit or sees the
      // flag and finishes the job itself.
      m_stopping = true;
    }
    m_wake();
    m_thread.join();
    Clock::RemoveAdvanceListener(m_wake);
  }

  void Run() {
    while (Admit()) {
      int running = 0;
      curl_multi_perform(m_multi.get(), &running);
      FinishEnded();
      // Supervise runs before the sleep begins. A wake-up sent in between is not lost, since
      // libcurl lets it end the next poll.
      curl_multi_poll(m_multi.get(), nullptr, 0, Supervise(), nullptr);
    }
    while (!m_jobs.empty()) End(m_jobs.begin(), Failure::Cancelled, "the application is ending");
  }

  bool Admit() {
    const std::lock_guard lock(m_mutex);
    // Handles are added here and not in Add, because a multi handle belongs to one thread;
    // curl_multi_wakeup is the exception.
    for (const Job& job : m_arrived) curl_multi_add_handle(m_multi.get(), job.Easy());
    m_jobs.splice(m_jobs.end(), m_arrived);
    return !m_stopping;
  }

  void FinishEnded() {
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(m_multi.get(), &left)) {
      // The result is copied out first, as the message is no longer valid once End has removed the
      // handle.
      End(std::ranges::find(m_jobs, message->easy_handle, &Job::Easy), CURLcode{message->data.result});
    }
  }

  /// Cancels, resumes and times out. Returns how many milliseconds may pass before the next deadline.
  int Supervise() {
    const Clock::Duration now = Clock::Monotonic();
    // Caps the sleep when no job has a deadline, and keeps the result, at most 3,600,000 ms,
    // within an int.
    Clock::Duration wait = std::chrono::hours(1);
    for (auto next = m_jobs.begin(); next != m_jobs.end();) {
      // The iterator moves on first, because End erases the job.
      const auto job = next++;
      if (job->IsCancelled()) {
        End(job, Failure::Cancelled, "the request was cancelled");
      } else if (const CURLcode code = job->ResumeIfRoom(); code != CURLE_OK) {
        End(job, code);
      } else if (job->Deadline() <= now) {
        End(job, Failure::Timeout, job->LateCause());
      } else {
        wait = std::min(wait, job->Deadline() - now);
      }
    }
    // Rounded up, so that 0.4 ms left gives 1 and not 0, with which the loop would spin until the
    // deadline.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
  }

  template <class... Outcome>
  void End(Jobs::iterator job, Outcome... outcome) {
    curl_multi_remove_handle(m_multi.get(), job->Easy());
    // Finish reads the upload count from the handle, so it has to come before the erase that frees
    // it.
    job->Finish(outcome...);
    m_jobs.erase(job);
  }

  std::shared_ptr<CURLM> m_multi;
  Action m_wake;
  std::mutex m_mutex;
  // Shared between threads under m_mutex, like m_stopping. m_jobs is used by the carrier's thread
  // alone and needs no lock.
  Jobs m_arrived;
  bool m_stopping = false;
  Jobs m_jobs;
  std::thread m_thread;
};

}  // namespace

void Carry(const std::shared_ptr<Exchange>& exchange) {
  if (const auto problem = ProblemWith(exchange->Asked())) return exchange->Finish(Failure::InvalidRequest, *problem);
  Global<Carrier>().Add(exchange);
}

}  // namespace Host::Http::Detail
