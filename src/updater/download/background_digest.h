#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "updater/download/running_digest.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

/// The MD5 of a file that is being appended to, taken on a thread of its own so that no frame waits for it. Made,
/// fed and finished on one thread; destroying it abandons the work without waiting for more than one piece.
class BackgroundDigest {
 public:
  /// Begins with the first `kept` bytes that the file at `path` holds already, which it reads.
  BackgroundDigest(std::string path, uint64_t kept);
  BackgroundDigest(const BackgroundDigest&) = delete;
  BackgroundDigest& operator=(const BackgroundDigest&) = delete;
  ~BackgroundDigest();

  /// Hashes `bytes` after all that came before: the bytes appended to the file after them.
  void Add(Bytes bytes);

  /// The bytes that are not hashed yet.
  uint64_t Pending() const;

  /// Waits for the rest, and gives the digest in lower-case hexadecimal. Throws IoError when the file could not be
  /// read.
  std::string Finish();

 private:
  void Run(std::stop_token stop);
  bool HashNext(std::stop_token stop);

  RunningDigest m_digest;
  uint64_t m_kept;
  uint64_t m_added = 0;
  mutable std::mutex m_mutex;  ///< Guards the queue, the pending count and the failure.
  std::condition_variable_any m_changed;
  std::deque<Bytes> m_queue;
  uint64_t m_pending;
  std::exception_ptr m_failure;
  std::jthread m_thread;  // Last, so that it ends before what it uses.
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
