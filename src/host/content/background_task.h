#pragma once

#include <atomic>
#include <memory>
#include <stop_token>

#include "base/delegate.h"

namespace Host::Detail {

/// Work on one of the content system's threads, polled by the main thread. Destroying the task asks the work to stop,
/// and does not wait for it, so the work must own all that it uses.
class BackgroundTask {
 public:
  /// Apart, so that a local load never queues behind downloads.
  enum class Lane { Disk, Network };

  struct Context {
    std::stop_source stop;
    std::atomic<uint64_t> bytesDone = 0;
    std::string output;
  };
  using Work = Tessaroc::Delegate<void(Context&)>;

  BackgroundTask(Lane lane, Work work);
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;
  ~BackgroundTask();

  bool IsDone() const;
  uint64_t BytesDone() const;

  /// Once done: the work's output, or its exception thrown again.
  const std::string& Output() const;

 private:
  struct Job;
  class Pool;

  std::shared_ptr<Job> m_job;
};

}  // namespace Host::Detail
