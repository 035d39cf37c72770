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
    if (!m_claims.released.wait(lock, stop, [&] { return !m_claims.paths.contains(path); })) {
      throw IoError("the download was abandoned");
    }
    m_claims.paths.insert(path);
  }
  TemporaryPathClaim(const TemporaryPathClaim&) = delete;
  TemporaryPathClaim& operator=(const TemporaryPathClaim&) = delete;
  ~TemporaryPathClaim() {
    const std::lock_guard lock(m_claims.mutex);
    m_claims.paths.erase(m_path);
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
  m_deadline = Host::Clock::Monotonic() + kSeriesTime + std::chrono::seconds(std::max<int64_t>(size, 0) / kSlowestRate);
  Begin(std::move(url), std::move(filePath), std::move(md5), std::move(downloadCompleted));
}

void MTHttpDownloadComponent::Update() {
  if (m_stop.stop_requested() && !IsCanWorking()) m_state = DownloadState::DownloadFailure;
  if (m_state == DownloadState::Downloading) {
    EndAttempt(RunAttempt());
    m_progressData->TakeBackRealTimeSize(m_haveDownSize.exchange(0));
    if (m_state == DownloadState::DownloadAgain && IsPastDeadline()) GiveUp();
    return;
  }
  if (m_state == DownloadState::WaitToRetry && RetryTime() >= m_deadline) return GiveUp();
  if (m_state == DownloadState::WaitToRetry) Host::Clock::SleepUntil(RetryTime(), m_stop);
  UpdateState();
}

void MTHttpDownloadComponent::GiveUp() {
  const std::string origin = m_url.substr(0, m_url.find('/', m_url.find("://") + 3));
  const auto limit = std::chrono::duration_cast<std::chrono::seconds>(kSeriesTime) +
                     std::chrono::seconds(std::max<int64_t>(m_size, 0) / kSlowestRate);
  NoteError(Format("the server {0} gave no complete \"{1}\" within {2} seconds", origin, m_filePath, limit.count()));
  kLog->ErrorFormat("Download failed. exception:{0}", LastError());
  m_state = DownloadState::DownloadFailure;
}

float MTHttpDownloadComponent::GetProgress() const {
  const std::lock_guard lock(m_segmentsMutex);
  float sum = 0;
  for (const FileSegment& segment : m_segments) sum += segment.Progress();
  return m_segments.empty() ? 0 : sum / static_cast<float>(m_segments.size());
}

bool MTHttpDownloadComponent::RunAttempt() {
  try {
    const TemporaryPathClaim claim(m_temporaryPath, m_stop);
    Stream first = Connect(FileSegment(0, 0, 0));
    PrepareTemporaryFile();
    File file(m_temporaryPath, File::Mode::Update);
    Digest digest(m_temporaryPath);
    FetchSegments(std::move(first), file, digest);
    file.Close();
    if (!SegmentsAreSound() || !VerifyAndInstall([&] { return digest.Finish(); })) return false;
  } catch (const std::exception& error) {
    if (!m_stop.stop_requested()) kLog->WarnFormat("Download failed. exception:{0}", error.what());
    NoteError(error.what());
    return false;
  }
  kLog->InfoFormat("Move File From {0} to {1}", m_temporaryPath, m_filePath);
  kLog->DebugFormat("Save file to local. Path is \"{0}\" . TemporyPath:{1}", m_filePath, m_temporaryPath);
  return true;
}

void MTHttpDownloadComponent::FetchSegments(Stream first, File& file, Digest& digest) {
  {
    const std::lock_guard lock(m_segmentsMutex);
    m_segments.clear();
    for (const auto [start, end] : SegmentCalculator::GetSegments(MaxThreadCount, m_size)) {
      m_segments.emplace_back(static_cast<int>(m_segments.size()), start, end);
    }
  }
  m_segments.front().SetInputStream(std::move(first));
  std::vector<std::jthread> threads;
  for (FileSegment& segment : m_segments) {
    segment.SetOutputStream(&file);
    threads.emplace_back([this, &segment, &digest] { FetchSegment(segment, digest); });
  }
  do {
    threads.clear();  // Joins them: failed segments start again only once every segment thread has ended.
  } while (RestartFailedSegments(threads, digest));
}

bool MTHttpDownloadComponent::RestartFailedSegments(std::vector<std::jthread>& threads, Digest& digest) {
  std::vector<FileSegment*> failed;
  Host::Clock::Duration due{};
  for (FileSegment& segment : m_segments) {
    if (segment.State() != SegmentState::Error || !segment.LastError() || !segment.CanRetry()) continue;
    failed.push_back(&segment);
    due = std::max(due, segment.LastErrorTime() + FileSegment::RetryDelay);
  }
  if (failed.empty() || due >= m_deadline || !Host::Clock::SleepUntil(due, m_stop)) return false;
  for (FileSegment* segment : failed) {
    segment->SetRetriedCount(segment->RetriedCount() + 1);
    threads.emplace_back([this, segment, &digest] { FetchSegment(*segment, digest); });
  }
  return true;
}

void MTHttpDownloadComponent::FetchSegment(FileSegment& segment, Digest& digest) {
  segment.SetLastError(nullptr);
  try {
    CopySegment(segment, digest);
    segment.SetState(SegmentState::Finished);
  } catch (const std::exception& error) {
    segment.SetState(SegmentState::Error);
    segment.SetLastError(std::current_exception());
    NoteError(error.what());
    if (!m_stop.stop_requested()) kLog->WarnFormat("{0}", error);
  }
  segment.SetInputStream(nullptr);
}

void MTHttpDownloadComponent::CopySegment(FileSegment& segment, Digest& digest) {
  segment.SetState(SegmentState::Connecting);
  if (!segment.InputStream()) segment.SetInputStream(Connect(segment));
  Host::Http::Stream& input = *segment.InputStream();
  segment.SetRangeIgnored(segment.RangeIgnored() || (segment.StartPos() > 0 && input.Status() != 206));
  segment.SetState(SegmentState::Downloading);
  // The segment that ends the file reads on to the body's end, since a body that goes on past it is not the file.
  const bool endsFile = segment.EndPos() >= m_size;
  for (ByteView bytes; !(segment.IsComplete() && !endsFile) && !(bytes = input.Read()).empty();) {
    const auto room = static_cast<size_t>(std::max<int64_t>(segment.LeftSize(), 0));
    if (endsFile && bytes.size() > room) {
      throw IoError(Format("{0} sends more than the {1} bytes of the file", m_url, std::max(m_size, 0)));
    }
    bytes = bytes.first(std::min(bytes.size(), room));
    const int64_t offset = segment.StartPos();
    {
      const std::lock_guard lock(m_fileMutex);
      segment.OutputStream()->Seek(offset);
      segment.OutputStream()->Write(bytes);
    }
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
    if (std::cmp_greater_equal(digest.Hashed(), segment.EndPos())) continue;
    digest.ReadUpTo(segment.StartPos());
    if (std::cmp_less(digest.Hashed(), segment.EndPos())) return;
  }
}

MTHttpDownloadComponent::Stream MTHttpDownloadComponent::Connect(const FileSegment& segment) const {
  using Runtime::Download::kSilenceLimit;
  const Host::Clock::Duration left = m_deadline - Host::Clock::Monotonic();
  if (left <= Host::Clock::Duration::zero()) throw IoError(Format("no time is left for {0}", m_url));
  Host::Http::Request request{
      .url = m_url, .timeout = left, .headerTimeout = kSilenceLimit, .stallTimeout = kSilenceLimit};
  if (segment.StartPos() > 0) {
    const auto end = segment.HasEnd() ? std::optional(segment.EndPos()) : std::nullopt;
    request.headers["Range"] = Format("bytes={0}-{1}", segment.StartPos(), end);
  }
  return std::make_unique<Host::Http::Stream>(std::move(request), m_stop);
}

bool MTHttpDownloadComponent::SegmentsAreSound() const {
  return std::ranges::all_of(m_segments, [&](const FileSegment& segment) {
    // A digest catches short and misplaced bytes; without one, nothing else would.
    const bool vouchedFor = !m_md5.empty() || (segment.LeftSize() == 0 && !segment.RangeIgnored());
    return segment.State() == SegmentState::Finished && vouchedFor;
  });
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::MTDownload
