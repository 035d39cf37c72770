#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/global.h"
#include "core/services/service_container.h"

namespace SDK::Track {

/// A sink for what would explain a crash. It is called from any thread, and from several at once.
class ILogTrack : public Tessaroc::IDisposable {
 public:
  virtual void Init() = 0;
  virtual void Log(const std::string& content) = 0;
  virtual void LogException(const std::exception& ex) = 0;
};

/// Calls its sinks in the order of adding; one that throws ends the walk. Any thread.
class LogTrackManager {
 public:
  static LogTrackManager& GetInstance() { return Tessaroc::Global<LogTrackManager>(); }

  template <std::derived_from<ILogTrack> T>
  void AddTrackComp() {
    Add(std::make_shared<T>());
  }

  void Log(const std::string& content) const;
  void LogException(const std::exception& ex) const;
  /// The sinks stay in the list.
  void Dispose() const;

 private:
  using Sinks = std::vector<std::shared_ptr<ILogTrack>>;

  void Add(std::shared_ptr<ILogTrack> sink);
  Sinks Snapshot() const;

  mutable std::mutex m_mutex;
  Sinks m_sinks;
};

}  // namespace SDK::Track
