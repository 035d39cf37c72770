#pragma once

#include <atomic>
#include <memory>

#include "resources/resource_paths.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// How far a run is. Main thread only, except for the bytes in flight, which download threads report.
class AppUpdaterProgressData {
 public:
  static constexpr int DURATIONTIME = 1;

  /// The record that downloads report to: that of the newest updater service.
  static std::shared_ptr<AppUpdaterProgressData>& Current();

  /// Finished bytes and those in flight. It never steps back between two Clears.
  uint64_t TotalCurrentDownloadSize();
  /// Not a number while nothing is planned.
  float RealTimeProgress();

  void CountPlanned(const FileDescList& files);
  void CountFinished(const FileDesc& file);

  /// Any thread. Stops at 0, since a restart may have cleared the record meanwhile.
  void TakeBackRealTimeSize(uint64_t size);

  /// Any thread.
  void AddSpeedSize(uint64_t size) { m_speedSize += size; }
  /// Sets LoadSpeed whenever DURATIONTIME seconds have gathered.
  void AddSpeedTime(double deltaTime);
  void ResetSpeedInit();

  /// Leaves the total time and the speed window.
  void Clear();

  /// The highest TotalCurrentDownloadSize so far.
  uint64_t lastTotalCurrentDownloadSize() const { return m_highestTotal; }
  void SetLastTotalCurrentDownloadSize(uint64_t size) { m_highestTotal = size; }
  /// The speed window: seconds and bytes gathered since LoadSpeed was last set. The bytes, for any thread.
  double speed_total_time() const { return m_speedTime; }
  void SetSpeedTotalTime(double seconds) { m_speedTime = seconds; }
  uint64_t save_speed_size() const { return m_speedSize; }
  void SetSaveSpeedSize(uint64_t size) { m_speedSize = size; }

  UpdateResourceType CurrentUpdateResourceType = UpdateResourceType::UnKnow;
  float Progress = 0;  ///< Of finished files only.
  uint64_t TotalDownloadFileCount = 0;
  uint64_t TotalDownloadSize = 0;
  uint64_t CurrentDownloadingFileSize = 0;  ///< The whole size of the files in flight.
  uint64_t CurrentDownloadFileCount = 0;
  uint64_t CurrentDownloadSize = 0;
  float CurrentDownloadFileTotalTime = 0;
  std::atomic<uint64_t> CurrentRealTimeFileDownloadSize = 0;  ///< What has arrived of the files in flight.
  double LoadSpeed = 0;                                       ///< Bytes a second.
  double downspeed = 0;                                       ///< The game's own.

 private:
  uint64_t m_highestTotal = 0;
  double m_speedTime = 0;
  std::atomic<uint64_t> m_speedSize = 0;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
