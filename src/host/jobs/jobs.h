#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>

/// Parallel-for on worker threads. Schedule and complete on the main thread. A steady frame allocates nothing.
namespace Host::Jobs {

/// The default is complete.
class Handle {
 public:
  /// Helps with the work until this is done. May be called again, and on a copy.
  void Complete() const;

 private:
  friend class Scheduler;

  uint32_t m_slot = 0;
  uint64_t m_serial = 0;
};

namespace Detail {

/// Hands a worker its batches.
class Batches {
 public:
  virtual bool Next(int& begin, int& end) = 0;

 protected:
  ~Batches() = default;
};

using Runner = void (*)(const void* job, Batches& batches);
Handle Schedule(Runner run, const void* job, size_t size, int count, int batch, std::span<const Handle> after);

}  // namespace Detail

/// Calls `Execute(i)` for i from 0 up to `count`, `batch` at a time, once `after` is done. Each worker has its own copy
/// of `job`. Whatever it points at must stay until the handle is complete. An exception becomes a console entry.
template <class Job>
[[nodiscard]] Handle ScheduleParallel(const Job& job, int count, int batch, Handle after = {}) {
  static_assert(std::is_trivially_copyable_v<Job>, "a job is a plain record");
  const auto run = [](const void* record, Detail::Batches& batches) {
    Job own = *static_cast<const Job*>(record);
    for (int begin, end; batches.Next(begin, end);) {
      for (int i = begin; i < end; ++i) own.Execute(i);
    }
  };
  return Detail::Schedule(run, &job, sizeof job, count, batch, {&after, 1});
}

/// Complete once all of them are.
[[nodiscard]] Handle Combine(std::initializer_list<Handle> handles);

/// While on, jobs run serially inside the call that schedules them.
void SetInline(bool runInline);

}  // namespace Host::Jobs
