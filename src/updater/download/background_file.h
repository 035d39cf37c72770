#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "updater/download/running_digest.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Download {

/// The temporary file of one download attempt, kept on a thread of its own so that no frame waits for a busy disk: it
/// is opened there, appended to and hashed as the bytes come, and at the end checked and installed. Made, fed and
/// finished on one thread; destroying it abandons the work once the piece in hand is written.
class BackgroundFile {
 public:
  /// Given the file's MD5, which it may ask for, says whether the attempt succeeded. Runs on the file's thread.
  using Check = std::function<bool(const std::function<std::string()>& digest)>;

  /// Runs `prepare`, then opens `path` to append to it. The bytes that it holds already count towards the digest when
  /// they are no more than `totalLength`.
  BackgroundFile(std::string path, uint64_t totalLength, std::function<void()> prepare);
  BackgroundFile(const BackgroundFile&) = delete;
  BackgroundFile& operator=(const BackgroundFile&) = delete;
  ~BackgroundFile();

  /// The file's length when it was opened, waiting `wait` at most; nothing until then. Throws the IoError that
  /// preparing or opening it met.
  std::optional<uint64_t> OpenedLength(std::chrono::microseconds wait);

  /// Appends `bytes` after all that came before.
  void Add(Bytes bytes);

  /// The bytes that are not written and hashed yet.
  uint64_t Pending() const;

  /// Closes the file once every byte is written, and then runs `check`.
  void Finish(Check check);

  /// What `check` said, waiting `wait` at most; nothing until then. Throws the IoError that the file met.
  std::optional<bool> Result(std::chrono::microseconds wait);

 private:
  void Run(std::stop_token stop, uint64_t totalLength, const std::function<void()>& prepare);
  void HashKept(const std::stop_token& stop, uint64_t kept);
  /// Writes and hashes the next piece, or runs the check; false once there is nothing more to do.
  bool WriteNext(const std::stop_token& stop, File& file);
  void Fail();
  /// `value` once it is set, waiting `wait` at most; throws the file's failure.
  template <class Value>
  std::optional<Value> WaitFor(const std::optional<Value>& value, std::chrono::microseconds wait);

  RunningDigest m_digest;
  std::string m_path;
  uint64_t m_written = 0;      ///< Of the file thread.
  mutable std::mutex m_mutex;  ///< Guards what follows, but for the thread.
  std::condition_variable_any m_changed;
  std::optional<uint64_t> m_openedLength;
  std::deque<Bytes> m_queue;
  uint64_t m_pending = 0;
  Check m_check;
  std::optional<bool> m_result;
  std::exception_ptr m_failure;
  std::jthread m_thread;  // Last, so that it ends before what it uses.
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
