/*
 * Hashes a growing file on a worker thread: first the kept bytes, read from disk, then the pieces
 * that Add queues, in their order. The pending count ties the two threads together, as it falls
 * only after bytes are hashed, and Finish waits for it to reach zero.
 */
#include "updater/download/background_digest.h"

#include "base/format.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {
namespace {
constexpr uint64_t kReadStep = 4 << 20;
}

// The pending count starts at `kept`, so Finish cannot get past bytes that the thread has yet to
// read.
BackgroundDigest::BackgroundDigest(std::string path, uint64_t kept)
    : m_digest(std::move(path)),
      m_kept(kept),
      m_pending(kept),
      m_thread([this](std::stop_token stop) { Run(std::move(stop)); }) {}

BackgroundDigest::~BackgroundDigest() {
  m_thread.request_stop();
  m_changed.notify_all();
}

void BackgroundDigest::Add(Bytes bytes) {
  if (bytes.empty()) return;
  const std::lock_guard lock(m_mutex);
  // The thread has ended by then, so a queued piece would keep the count above zero for good.
  if (m_failure) return;
  m_pending += bytes.size();
  m_queue.push_back(std::move(bytes));
  m_changed.notify_all();
}

uint64_t BackgroundDigest::Pending() const {
  const std::lock_guard lock(m_mutex);
  return m_pending;
}

std::string BackgroundDigest::Finish() {
  std::unique_lock lock(m_mutex);
  // A failure zeroes the count too, so this wait ends either way and the failure is looked at
  // after it.
  m_changed.wait(lock, [&] { return m_pending == 0; });
  if (m_failure) std::rethrow_exception(m_failure);
  return m_digest.Finish();
}

void BackgroundDigest::Run(std::stop_token stop) {
  try {
    // The part that a resume keeps, in steps, so that an abandoned download does not wait for all of it.
    while (m_digest.Hashed() < m_kept && !stop.stop_requested()) {
      const uint64_t before = m_digest.Hashed();
      m_digest.ReadUpTo(std::min(m_kept, before + kReadStep));
      // Without progress the loop would never end.
      if (m_digest.Hashed() == before)
        throw IoError(Format("the temporary file ends before the {0} bytes that were kept", m_kept));
      const std::lock_guard lock(m_mutex);
      m_pending -= m_digest.Hashed() - before;
      m_changed.notify_all();
    }
  } catch (const Error&) {
    const std::lock_guard lock(m_mutex);
    m_failure = std::current_exception();
    m_pending = 0;
    m_queue.clear();
    m_changed.notify_all();
    return;
  }
  while (HashNext(stop)) {
  }
}

bool BackgroundDigest::HashNext(std::stop_token stop) {
  Bytes bytes;
  {
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait(lock, stop, [&] { return !m_queue.empty(); })) return false;
    bytes = std::move(m_queue.front());
    m_queue.pop_front();
  }
  // Hashed without the lock, so Add does not wait for it. With 1000 bytes kept, a first piece of
  // 200 goes in at 1000 and the next at 1200.
  m_digest.Written(m_kept + m_added, bytes);
  m_added += bytes.size();
  const std::lock_guard lock(m_mutex);
  m_pending -= bytes.size();
  m_changed.notify_all();
  return true;
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
