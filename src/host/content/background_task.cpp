#include "host/content/background_task.h"

#include <condition_variable>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "base/global.h"
#include "host/system/lifecycle.h"

namespace Host::Detail {

struct BackgroundTask::Job : Context {
  void Run(const std::stop_token& shutdown) {
    const std::stop_callback forward(shutdown, [this] { stop.request_stop(); });
    try {
      if (stop.stop_requested()) throw Tessaroc::IoError("cancelled");
      work(*this);
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    done = true;
  }

  Work work;
  std::optional<std::string> error;
  std::atomic<bool> done = false;
};

class BackgroundTask::Pool {
 public:
  explicit Pool(int threadCount) {
    for (int i = 0; i < threadCount; ++i) m_threads.emplace_back([this](std::stop_token stop) { Serve(stop); });
    Lifecycle::AtShutdown([this] {
      for (std::jthread& thread : m_threads) thread.request_stop();
      m_threads.clear();
    });
  }

  void Add(std::shared_ptr<Job> job) {
    const std::lock_guard lock(m_mutex);
    m_waiting.push_back(std::move(job));
    m_added.notify_one();
  }

 private:
  void Serve(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    while (m_added.wait(lock, stop, [this] { return !m_waiting.empty(); })) {
      const std::shared_ptr<Job> job = std::move(m_waiting.front());
      m_waiting.pop_front();
      lock.unlock();
      job->Run(stop);
      lock.lock();
    }
  }

  std::mutex m_mutex;
  std::condition_variable_any m_added;
  std::deque<std::shared_ptr<Job>> m_waiting;
  std::vector<std::jthread> m_threads;
};

BackgroundTask::BackgroundTask(Lane lane, Work work) : m_job(std::make_shared<Job>()) {
  struct Pools {
    Pool disk{2};
    Pool network{6};
  };
  Pools& pools = Tessaroc::Global<Pools>();
  m_job->work = std::move(work);
  (lane == Lane::Disk ? pools.disk : pools.network).Add(m_job);
}

BackgroundTask::~BackgroundTask() { m_job->stop.request_stop(); }

bool BackgroundTask::IsDone() const { return m_job->done; }
uint64_t BackgroundTask::BytesDone() const { return m_job->bytesDone; }

const std::string& BackgroundTask::Output() const {
  if (m_job->error) throw Tessaroc::IoError(*m_job->error);
  return m_job->output;
}

}  // namespace Host::Detail
