/*
 * Fans each log call out to a copied list of sinks, so the mutex guards the list but is not held
 * while a sink runs.
 */
#include "sdk/track/log_track_manager.h"

namespace SDK::Track {

void LogTrackManager::Add(std::shared_ptr<ILogTrack> sink) {
  // Init comes before the sink joins the list: no walk can reach it uninitialised, and one whose
  // Init throws is not added.
  sink->Init();
  const std::lock_guard lock(m_mutex);
  m_sinks.push_back(std::move(sink));
}

// The copy shares ownership of the sinks. A sink may therefore call the manager again without a
// deadlock, and one added during a walk is first called in the next.
LogTrackManager::Sinks LogTrackManager::Snapshot() const {
  const std::lock_guard lock(m_mutex);
  return m_sinks;
}

void LogTrackManager::Log(const std::string& content) const {
  for (const auto& sink : Snapshot()) sink->Log(content);
}

void LogTrackManager::LogException(const std::exception& ex) const {
  for (const auto& sink : Snapshot()) sink->LogException(ex);
}

void LogTrackManager::Dispose() const {
  for (const auto& sink : Snapshot()) sink->Dispose();
}

}  // namespace SDK::Track
