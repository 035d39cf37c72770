/*
 * Runs a whole attempt inside one blocking Update: RunAttempt claims the temporary path, opens the
 * first request, and FetchSegments copies the segments on threads of their own into one file. The
 * threads share the file under m_fileMutex and the digest under m_digestMutex, while m_segments
 * keeps its shape until they have ended. m_stop comes from the owner, and m_cut, renewed for each
 * attempt, passes that stop or the deadline on to the open requests. Only after the last join are
 * the segments checked and the file installed.
 */
#include "updater/download/mt_http_download_component.h"

#include <condition_variable>
#include <set>
#include <thread>

#include "base/global.h"

namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload {
namespace {

constexpr LazyLogger<"MTHttpDownloadComponent"> kLog;

/// Files of equal content and equal names share a temporary path, and so take turns with it.
class TemporaryPathClaim {
 public:
  TemporaryPathClaim(const std::string& path, std::stop_token stop) : m_path(path) {
    std::unique_lock lock(m_claims.mutex);
    // Noted before the wait, because afterwards the path is free and nothing shows that it was
    // held.
    m_waited = m_claims.paths.contains(path);
    // A stop during the wait returns false while the path is still held. The throw leaves the
    // holder's claim alone, since no destructor runs for an object whose constructor threw.
    if (!m_claims.released.wait(lock, stop, [&] { return !m_claims.paths.contains(path); })) {
      throw IoError("the download was abandoned");
    }
    m_claims.paths.insert(path);
  }
  // A copy would erase the path a second time, perhaps while another file holds it.
  TemporaryPathClaim(const TemporaryPathClaim&) = delete;
  TemporaryPathClaim& operator=(const TemporaryPathClaim&) = delete;
  /// Whether another file held the path first.
  bool Waited() const { return m_waited; }

  ~TemporaryPathClaim() {
    const std::lock_guard lock(m_claims.mutex);
    m_claims.paths.erase(m_path);
    // Waiters for different paths share this condition, so waking just one could pick a thread
    // whose path is still held.
    m_claims.released.notify_all();
  }

 private:
  struct Claims {
    std::mutex mutex;
    std::condition_variable_any released;
    std::set<std::string> paths;
  };

  Claims& m_claims = Global<Claims>();
  std::string m_path;
  bool m_waited = false;
};

}  // namespace

MTHttpDownloadComponent::MTHttpDownloadComponent(std::stop_token stop)
    : AttemptSeries(OrSilent(kLog.Get())), m_stop(std::move(stop)), m_progressData(AppUpdaterProgressData::Current()) {}

void MTHttpDownloadComponent::SetTemporaryPath(std::string_view fileName) {
  m_temporaryPath = Runtime::Download::TemporaryPathOf(fileName);
}

void MTHttpDownloadComponent::Download(std::string url, std::string filePath, int32_t size, std::string md5,
                                       Delegate<void(bool)> downloadCompleted) {
  if (!IsCanWorking()) return;
  m_size = size;
  Begin(std::move(url), std::move(filePath), std::move(md5), std::move(downloadCompleted));
}

void MTHttpDownloadComponent::Update() {
  if (m_stop.stop_requested() && !IsCanWorking()) m_state = DownloadState::DownloadFailure;
  if (m_state == DownloadState::Downloading) {
    EndAttempt(RunAttempt());
    // Withdraws the bytes that this attempt added to the real-time size, whether it succeeded or
    // not, and zeroes the count for the next one.
    m_progressData->TakeBackRealTimeSize(m_haveDownSize.exchange(0));
    return;
  }
  // A retry that would fall past the deadline is not slept for; UpdateState runs at once.
  if (m_state == DownloadState::WaitToRetry && RetryTime() < Deadline()) Host::Clock::SleepUntil(RetryTime(), m_stop);
  UpdateState();
}

float MTHttpDownloadComponent::GetProgress() const {
  const std::lock_guard lock(m_segmentsMutex);
  float sum = 0;
  // A plain mean that ignores the segments' sizes: one at 1 and one at 0.5 give 0.75. The lock
  // keeps FetchSegments from rebuilding the list meanwhile.
  for (const FileSegment& segment : m_segments) sum += segment.Progress();
  return m_segments.empty() ? 0 : sum / static_cast<float>(m_segments.size());
}

bool MTHttpDownloadComponent::RunAttempt() {
  // A stop source cannot be reset, so each attempt needs a new one, made before the callback
  // below, which runs at once if m_stop has already been requested.
  m_cut = {};
  const std::stop_callback stopped(m_stop, [this] { m_cut.request_stop(); });
  try {
    const TemporaryPathClaim claim(m_temporaryPath, m_stop);
    // The server's time is for the server: not for the wait behind a twin.
    if (claim.Waited()) RestartTime();
    // Started after RestartTime, so that it sleeps towards the new deadline. Its destructor stops
    // and joins it before the claim is released.
    const std::jthread watch = WatchDeadline();
    // A segment that starts at 0 sends no Range. A connection that fails throws here, before the
    // temporary file is prepared.
    Stream first = Connect(FileSegment(0, 0, 0));
    PrepareTemporaryFile();
    File file(m_temporaryPath, File::Mode::Update);
    Digest digest(m_temporaryPath);
    FetchSegments(std::move(first), file, digest);
    file.Close();
    if (!SegmentsAreSound() || !VerifyAndInstall([&] { return digest.Finish(); })) return false;
  } catch (const std::exception& error) {
    if (!m_cut.stop_requested()) kLog->WarnFormat("Download failed. exception:{0}", error.what());
    NoteError(error.what());
    return false;
  }
  kLog->InfoFormat("Move File From {0} to {1}", m_temporaryPath, m_filePath);
  kLog->DebugFormat("Save file to local. Path is \"{0}\" . TemporyPath:{1}", m_filePath, m_temporaryPath);
  return true;
}

std::jthread MTHttpDownloadComponent::WatchDeadline() {
  // A range that drips is cut at the deadline, not at its next piece, which may be half a minute away.
  return std::jthread([this](std::stop_token ended) {
    while (!IsOutOfTime()) {
      // False means that the attempt ended first, so the thread leaves without cutting anything.
      if (!Host::Clock::SleepUntil(Deadline(), ended)) return;
    }
    m_cut.request_stop();
  });
}

void MTHttpDownloadComponent::FetchSegments(Stream first, File& file, Digest& digest) {
  {
    const std::lock_guard lock(m_segmentsMutex);
    m_segments.clear();
    for (const auto [start, end] : SegmentCalculator::GetSegments(MaxThreadCount, m_size)) {
      m_segments.emplace_back(static_cast<int>(m_segments.size()), start, end);
    }
  }
  // The response of the plain GET starts at byte 0, so it can serve only the first segment.
  m_segments.front().SetInputStream(std::move(first));
  std::vector<std::jthread> threads;
  for (FileSegment& segment : m_segments) {
    segment.SetOutputStream(&file);
    // The thread keeps a reference into m_segments, and AdvanceDigest walks the whole list, so it
    // must be complete before the first thread starts.
    threads.emplace_back([this, &segment, &digest] { FetchSegment(segment, digest); });
  }
  do {
    threads.clear();  // Joins them: failed segments start again only once every segment thread has ended.
  } while (RestartFailedSegments(threads, digest));
}

bool MTHttpDownloadComponent::RestartFailedSegments(std::vector<std::jthread>& threads, Digest& digest) {
  bool any = false;
  // Stays zero when no delay is left to wait out, and the result is then true without a sleep.
  Host::Clock::Duration wait{};
  for (FileSegment& segment : m_segments) {
    if (segment.State() != SegmentState::Error || !segment.LastError() || !segment.CanRetry()) continue;
    if (IsOutOfTime()) return false;
    any = true;
    if (const auto due = segment.LastErrorTime() + FileSegment::RetryDelay; due > Host::Clock::Monotonic()) {
      // Delays that end at 12 and 15 seconds give 15, so that one sleep covers both segments.
      wait = std::max(wait, due);
      continue;
    }
    segment.SetRetriedCount(segment.RetriedCount() + 1);
    threads.emplace_back([this, &segment, &digest] { FetchSegment(segment, digest); });
  }
  // The segments whose delay is still running start on the next round, once the threads started now have ended.
  return any && (wait == Host::Clock::Duration{} || (wait < Deadline() && Host::Clock::SleepUntil(wait, m_stop)));
}

void MTHttpDownloadComponent::FetchSegment(FileSegment& segment, Digest& digest) {
  segment.SetLastError(nullptr);
  try {
    CopySegment(segment, digest);
    // A body that stops short ends CopySegment without an exception and is Finished too;
    // SegmentsAreSound and the digest deal with the bytes that are missing.
    segment.SetState(SegmentState::Finished);
  } catch (const std::exception& error) {
    // The exception is kept in the segment, since one that left the thread's function would
    // terminate the process.
    segment.SetState(SegmentState::Error);
    segment.SetLastError(std::current_exception());
    NoteError(error.what());
    if (!m_cut.stop_requested()) kLog->WarnFormat("{0}", error);
  }
  // Dropped after success and failure alike, so a restart connects anew from the position reached.
  segment.SetInputStream(nullptr);
}

void MTHttpDownloadComponent::CopySegment(FileSegment& segment, Digest& digest) {
  segment.SetState(SegmentState::Connecting);
  if (!segment.InputStream()) segment.SetInputStream(Connect(segment));
  Host::Http::Stream& input = *segment.InputStream();
  // A segment that starts at 1000 and is answered with 200 gets the body from byte 0, not its own
  // range. Once set, the mark survives restarts.
  segment.SetRangeIgnored(segment.RangeIgnored() || (segment.StartPos() > 0 && input.Status() != 206));
  segment.SetState(SegmentState::Downloading);
  // The segment that ends the file reads on to the body's end, since a body that goes on past it is not the file.
  const bool endsFile = segment.EndPos() >= m_size;
  for (ByteView bytes; !(segment.IsComplete() && !endsFile) && !(bytes = input.Read()).empty();) {
    // Clamped before the cast, since a negative rest would become a huge unsigned number.
    const auto room = static_cast<size_t>(std::max<int64_t>(segment.LeftSize(), 0));
    if (endsFile && bytes.size() > room) {
      throw IoError(Format("{0} sends more than the {1} bytes of the file", m_url, std::max(m_size, 0)));
    }
    CountArrived(bytes.size());
    // A server that drips a byte now and then never stalls.
    if (IsOutOfTime()) throw IoError(Format("{0} has had its time", m_url));
    // The first segment reads the body of the whole file, so a piece can reach past its end: with
    // 100 bytes left, a piece of 120 is cut to 100.
    bytes = bytes.first(std::min(bytes.size(), room));
    const int64_t offset = segment.StartPos();
    {
      const std::lock_guard lock(m_fileMutex);
      // Seek and Write share one lock because all the segments use the file's single position.
      segment.OutputStream()->Seek(offset);
      segment.OutputStream()->Write(bytes);
    }
    // Moves only after the write, so a restart skips nothing unwritten and the digest reads back
    // only what is in the file.
    segment.IncreaseStartPos(std::ssize(bytes));
    AdvanceDigest(digest, offset, bytes);
    m_progressData->AddSpeedSize(bytes.size());
    m_progressData->CurrentRealTimeFileDownloadSize += bytes.size();
    m_haveDownSize += bytes.size();
  }
}

void MTHttpDownloadComponent::AdvanceDigest(Digest& digest, int64_t offset, ByteView bytes) {
  // A thread that finds the digest busy goes on fetching: the bytes it wrote are read back later.
  const std::unique_lock lock(m_digestMutex, std::try_to_lock);
  if (!lock) return;
  digest.Written(offset, bytes);
  for (const FileSegment& segment : m_segments) {
    // Goes on through the segments in file order and stops at the first gap. With 60 bytes hashed
    // and segments ending at 100 and 200 that have reached 100 and 140, it reads to 100, then to
    // 140, and returns.
    if (std::cmp_greater_equal(digest.Hashed(), segment.EndPos())) continue;
    digest.ReadUpTo(segment.StartPos());
    if (std::cmp_less(digest.Hashed(), segment.EndPos())) return;
  }
}

MTHttpDownloadComponent::Stream MTHttpDownloadComponent::Connect(const FileSegment& segment) const {
  using Runtime::Download::kSilenceLimit;
  if (IsOutOfTime()) throw IoError(Format("no time is left for {0}", m_url));
  Host::Http::Request request{.url = m_url, .headerTimeout = kSilenceLimit, .stallTimeout = kSilenceLimit};
  if (segment.StartPos() > 0) {
    const auto end = segment.HasEnd() ? std::optional(segment.EndPos()) : std::nullopt;
    request.headers["Range"] = Format("bytes={0}-{1}", segment.StartPos(), end);
  }
  // The token lets m_cut break off a request that is blocked on the server.
  return std::make_unique<Host::Http::Stream>(std::move(request), m_cut.get_token());
}

bool MTHttpDownloadComponent::SegmentsAreSound() const {
  return std::ranges::all_of(m_segments, [&](const FileSegment& segment) {
    // A digest catches short and misplaced bytes; without one, nothing else would.
    const bool vouchedFor = !m_md5.empty() || (segment.LeftSize() == 0 && !segment.RangeIgnored());
    // Without an md5, a segment whose range was ignored is refused even at the right length,
    // because its bytes may come from another place in the file.
    return segment.State() == SegmentState::Finished && vouchedFor;
  });
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload
