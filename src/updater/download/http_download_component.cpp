/*
 * Downloads one file as a coroutine that the main thread steps frame by frame. DownloadInternal
 * asks for the length with HEAD, and Fetch then pulls the body in pieces and hands them to a
 * BackgroundFile, which does the disk work on its own thread. Conclude waits for the check that is
 * passed to it, on success CheckAndInstall, and ends the attempt with its result. The waiting
 * loops of both requests test IsOutOfTime each frame, so a slow server leads to GiveUp.
 */
#include "updater/download/http_download_component.h"

#include "base/text.h"
#include "host/system/frame_time.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

using Host::Http::Transfer;

constexpr LazyLogger<"HttpDownloadComponent"> kLog;

/// The most that waits to be written.
constexpr uint64_t kMostPending = 32 << 20;
/// An error status's page that goes past this is taken for one without end.
constexpr uint64_t kLargestErrorPage = 1 << 20;

/// An error's page is not stored, but one without end would hold the attempt for as long as it lasts. Logs the end.
bool ErrorPageEnds(uint64_t received, int status) {
  // Exactly 1048576 bytes still pass; the next piece, even of one byte, logs and returns true.
  if (received <= kLargestErrorPage) return false;
  kLog->FatalFormat("Network error , error message : {0} . ResponseCode : {1}",
                    Format("the error's page passes {0} bytes", kLargestErrorPage), status);
  return true;
}

HttpDownloadComponent::HttpDownloadComponent() : AttemptSeries(OrSilent(kLog.Get())) {}

void HttpDownloadComponent::Download(std::string url, std::string filePath, std::string md5,
                                     Delegate<void(bool)> downloadCompleted, std::optional<uint64_t> size) {
  // Returns before any field is touched, so a download that is under way keeps its size and paths.
  if (!IsCanWorking()) return;
  m_progress = 0;
  m_size = size;
  // Has to come before Begin, which is given filePath by move.
  m_temporaryPath = TemporaryPathOf(NameWithoutExtension(filePath));
  Begin(std::move(url), std::move(filePath), std::move(md5), std::move(downloadCompleted));
}

void HttpDownloadComponent::Abandon() {
  // The routines stop first, so that none of them resumes on state that Clear has already reset.
  StopAllRoutines();
  Clear();
}

void HttpDownloadComponent::OnUpdate() {
  UpdateState();
  UpdateDownload();
}

void HttpDownloadComponent::UpdateDownload() {
  // m_progressData is null until the first attempt starts. Time spent waiting for a retry or
  // checking the digest does not count towards the speed.
  if (m_state == DownloadState::Downloading && m_progressData) {
    m_progressData->AddSpeedTime(Host::FrameTime::UnscaledDelta());
  }
}

void HttpDownloadComponent::StartAttempt() {
  m_progressData = AppUpdaterProgressData::Current();
  StartRoutine(DownloadInternal());
}

Host::Routine HttpDownloadComponent::DownloadInternal() {
  Transfer headRequest({.url = m_url, .method = "HEAD", .stallTimeout = kSilenceLimit});
  while (!headRequest.IsDone()) {
    if (IsOutOfTime()) co_return GiveUp();
    co_await Host::NextFrame();
  }
  const Host::Http::Response& head = headRequest.Result();
  if (head.IsError()) {
    kLog->ErrorFormat("Network error, error message : {0} . ResponseCode : {1}", head.error, head.status);
    NoteError(head.error);
    co_return EndAttempt(false);
  }
  try {
    // Without a length there is nothing to compare the temporary file with, nor a divisor for the
    // progress, so the attempt fails here.
    const auto totalLength = ParseNumber<uint64_t>(head.Header("Content-Length").value_or(""));
    if (!totalLength) throw FormatError("the server gives no usable Content-Length");
    co_await Fetch(*totalLength);
  } catch (const Error& error) {
    kLog->ErrorFormat("Download failed. exception:{0}", error);
    NoteError(error.what());
    EndAttempt(false);
  }
}

Host::Routine HttpDownloadComponent::Fetch(uint64_t totalLength) {
  BackgroundFile file(m_temporaryPath, totalLength, [this] { PrepareTemporaryFile(); });
  std::optional<uint64_t> fileLength;
  while (!(fileLength = file.OpenedLength(kDiskMoment))) co_await Host::NextFrame();
  Host::Http::Request request = ResumingRequest(*fileLength, totalLength);
  // A temporary file that is already full needs no GET and goes straight to the check. So does one
  // that is too long, say 1200 bytes for 1000, which CheckAndInstall then removes. An empty file
  // of length 0 also skips the request.
  if (*fileLength < totalLength) {
    const uint64_t expected = m_size.value_or(totalLength);
    Transfer get(std::move(request), Transfer::Body::Pieces);
    uint64_t errorPage = 0;
    for (bool done = false; !done;) {
      co_await Host::NextFrame();
      // A server that drips a byte now and then never stalls.
      if (IsOutOfTime()) co_return GiveUp();
      // A disk that falls behind holds the bytes back, and the transfer waits while they lie untaken.
      if (file.Pending() > kMostPending) continue;
      // Read before the bytes are taken: a piece that lands between the two calls finds done still
      // false and is collected on the next round. Read afterwards, done could end the loop with
      // that piece left behind.
      done = get.IsDone();
      // The bytes first: once there are any, the status is known.
      Bytes bytes = get.TakeBytes();
      // When done is already true, continue leaves the loop, since the condition is tested again.
      if (bytes.empty()) continue;
      CountArrived(bytes.size());
      // The bytes of an error status are only counted, never added to the file, so the page cannot
      // mix with a partial download.
      if (get.Status() >= 400 && ErrorPageEnds(errorPage += bytes.size(), get.Status())) co_return EndAttempt(false);
      if (get.Status() >= 400) continue;
      // A server that sends more than the file holds may never stop.
      if (const uint64_t reached = *fileLength + bytes.size(); reached > expected) {
        // With 900 bytes stored, 1000 expected and a piece of 150, reached is 1050: the piece is
        // dropped unwritten, and the check removes the temporary file, so the next attempt does
        // not resume from it.
        co_return co_await Conclude(file, [this, reached, expected](const auto&) {
          DropWrongSizedFile(reached, expected);
          return false;
        });
      }
      // Counts the piece as soon as it is queued, so the progress may run ahead of the disk. The
      // size is read before the move below.
      CountStored(bytes.size(), *fileLength += bytes.size(), totalLength);
      file.Add(std::move(bytes));
    }
    // The temporary file is not removed here, so a later attempt can resume from what it holds.
    if (const Host::Http::Response& response = get.Result(); response.IsError()) {
      kLog->FatalFormat("Network error , error message : {0} . ResponseCode : {1}", response.error, response.status);
      NoteError(response.error);
      co_return EndAttempt(false);
    }
  }
  if (!m_md5.empty()) m_state = DownloadState::DownloadFileCheck;
  co_await Conclude(file, [this, totalLength](const auto& digest) { return CheckAndInstall(digest, totalLength); });
}

Host::Routine HttpDownloadComponent::Conclude(BackgroundFile& file, BackgroundFile::Check check) {
  // The caller owns `file` in its own frame and must await this routine, or the reference would
  // dangle.
  file.Finish(std::move(check));
  std::optional<bool> result;
  while (!(result = file.Result(kDiskMoment))) co_await Host::NextFrame();
  // Set here as well because CountStored never runs when the GET was skipped.
  if (*result) m_progress = 1;
  EndAttempt(*result);
}

Host::Http::Request HttpDownloadComponent::ResumingRequest(uint64_t fileLength, uint64_t totalLength) const {
  Host::Http::Request request{.url = m_url, .stallTimeout = kSilenceLimit};
  if (fileLength > 0) {
    kLog->DebugFormat("Resume an interrupted file download , original file path is \"{0}\".", m_filePath);
    request.headers["Range"] = Format("bytes={0}-{1}", fileLength, totalLength);
  }
  return request;
}

void HttpDownloadComponent::CountStored(uint64_t bytes, uint64_t fileLength, uint64_t totalLength) {
  m_progressData->AddSpeedSize(bytes);
  m_progressData->CurrentRealTimeFileDownloadSize = fileLength;
  // The divisor is not zero: this is reached only while the file is shorter than totalLength. 512
  // of 2048 bytes give 0.25.
  m_progress = static_cast<float>(fileLength) / static_cast<float>(totalLength);
}

bool HttpDownloadComponent::CheckAndInstall(const std::function<std::string()>& digest, uint64_t totalLength) const {
  // An empty optional, when no size could be had, differs from every number and so fails too.
  if (const auto fileLength = FileSize(m_temporaryPath); fileLength != totalLength) {
    DropWrongSizedFile(fileLength, totalLength);
    return false;
  }
  if (!VerifyAndInstall(digest)) return false;
  kLog->DebugFormat("Save file to local. Path is \"{0}\" .", m_filePath);
  return true;
}

void HttpDownloadComponent::DropWrongSizedFile(std::optional<uint64_t> fileLength, uint64_t totalLength) const {
  kLog->FatalFormat(
      "The size of file that downloaded is not equal to the target file ,  "
      "the downloaded file size is {0}  , taget size is {1} .",
      fileLength, totalLength);
  RemoveFile(m_temporaryPath);
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
