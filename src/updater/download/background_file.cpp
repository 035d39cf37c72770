/*
 * Runs the life of a temporary file on one worker thread: prepare, open, hash what is there, write
 * and hash each queued piece, then close and check. The owner's thread only queues work and polls
 * for the opened length and the result. Both sides meet under one mutex, and a failure on the
 * worker is kept and thrown again from the owner's next poll.
 */
#include "updater/download/background_file.h"

#include "base/format.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {
namespace {
constexpr uint64_t kReadStep = 4 << 20;
}

// The digest is initialised first and so gets its path before the move. The thread starts last,
// when the members it uses exist.
BackgroundFile::BackgroundFile(std::string path, uint64_t totalLength, std::function<void()> prepare)
    : m_digest(path),
      m_path(std::move(path)),
      m_thread([this, totalLength, prepare = std::move(prepare)](std::stop_token stop) {
        Run(std::move(stop), totalLength, prepare);
      }) {}

BackgroundFile::~BackgroundFile() {
  m_thread.request_stop();
  m_changed.notify_all();
}

std::optional<uint64_t> BackgroundFile::OpenedLength(std::chrono::microseconds wait) {
  return WaitFor(m_openedLength, wait);
}

void BackgroundFile::Add(Bytes bytes) {
  if (bytes.empty()) return;
  const std::lock_guard lock(m_mutex);
  // Nobody takes from the queue after a failure. The caller learns of it from OpenedLength or
  // Result.
  if (m_failure) return;
  m_pending += bytes.size();
  m_queue.push_back(std::move(bytes));
  m_changed.notify_all();
}

uint64_t BackgroundFile::Pending() const {
  const std::lock_guard lock(m_mutex);
  return m_pending;
}

void BackgroundFile::Finish(Check check) {
  const std::lock_guard lock(m_mutex);
  // May follow the last Add at once, since the thread takes the check only when the queue is
  // empty.
  m_check = std::move(check);
  m_changed.notify_all();
}

std::optional<bool> BackgroundFile::Result(std::chrono::microseconds wait) { return WaitFor(m_result, wait); }

template <class Value>
std::optional<Value> BackgroundFile::WaitFor(const std::optional<Value>& value, std::chrono::microseconds wait) {
  std::unique_lock lock(m_mutex);
  // Running out of time is no error: the value is then still empty, and the caller asks again in a
  // later frame.
  m_changed.wait_for(lock, wait, [&] { return value || m_failure; });
  if (m_failure) std::rethrow_exception(m_failure);
  return value;
}

void BackgroundFile::Run(std::stop_token stop, uint64_t totalLength, const std::function<void()>& prepare) {
  try {
    // Must come before the opening, as it may delete old bytes or make the folder, and the length
    // is read right after.
    prepare();
    File file(m_path, File::Mode::Append);
    m_written = file.Size();
    // With a total of 1000, a file of 600 bytes keeps 600 and one of 1200 keeps none. The opened
    // length is reported as it is in both cases.
    const uint64_t kept = m_written <= totalLength ? m_written : 0;
    {
      const std::lock_guard lock(m_mutex);
      m_openedLength = m_written;
      // Added rather than set, as Add may have counted pieces before the file was open.
      m_pending += kept;
      m_changed.notify_all();
    }
    HashKept(stop, kept);
    while (WriteNext(stop, file)) {
    }
  } catch (const Error&) {
    Fail();
  }
}

void BackgroundFile::HashKept(const std::stop_token& stop, uint64_t kept) {
  // In steps, so that an abandoned download does not wait for all of it.
  while (m_digest.Hashed() < kept && !stop.stop_requested()) {
    const uint64_t before = m_digest.Hashed();
    m_digest.ReadUpTo(std::min(kept, before + kReadStep));
    if (m_digest.Hashed() == before)
      throw IoError(Format("the temporary file ends before the {0} bytes that were kept", kept));
    const std::lock_guard lock(m_mutex);
    m_pending -= m_digest.Hashed() - before;
    m_changed.notify_all();
  }
}

bool BackgroundFile::WriteNext(const std::stop_token& stop, File& file) {
  Bytes bytes;
  Check check;
  {
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait(lock, stop, [&] { return !m_queue.empty() || m_check; })) return false;
    if (m_queue.empty()) {
      check = std::exchange(m_check, nullptr);
    } else {
      bytes = std::move(m_queue.front());
      m_queue.pop_front();
    }
  }
  if (check) {
    // Closed first, since the check may move or delete the file. It runs without the lock, so that
    // Pending and Result do not block on it.
    file.Close();
    const bool result = check([this] { return m_digest.Finish(); });
    const std::lock_guard lock(m_mutex);
    m_result = result;
    m_changed.notify_all();
    return false;
  }
  // Disk work stays outside the lock, and the count falls only once the piece is both written and
  // hashed.
  file.Write(bytes);
  m_digest.Written(m_written, bytes);
  m_written += bytes.size();
  const std::lock_guard lock(m_mutex);
  m_pending -= bytes.size();
  m_changed.notify_all();
  return true;
}

void BackgroundFile::Fail() {
  const std::lock_guard lock(m_mutex);
  // Works only inside a catch block, where there is a current exception.
  m_failure = std::current_exception();
  m_pending = 0;
  m_queue.clear();
  m_changed.notify_all();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
