#include "updater/records/app_updater_progress_data.h"

#include "base/global.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

struct CurrentRecord {
  std::shared_ptr<AppUpdaterProgressData> record = std::make_shared<AppUpdaterProgressData>();
};

}  // namespace

std::shared_ptr<AppUpdaterProgressData>& AppUpdaterProgressData::Current() { return Global<CurrentRecord>().record; }

uint64_t AppUpdaterProgressData::TotalCurrentDownloadSize() {
  return m_highestTotal = std::max(m_highestTotal, CurrentDownloadSize + CurrentRealTimeFileDownloadSize);
}

float AppUpdaterProgressData::RealTimeProgress() {
  return static_cast<float>(static_cast<double>(TotalCurrentDownloadSize()) / static_cast<double>(TotalDownloadSize));
}

void AppUpdaterProgressData::CountPlanned(const FileDescList& files) {
  TotalDownloadSize += TotalSizeOf(files);
  TotalDownloadFileCount += files.size();
}

void AppUpdaterProgressData::CountFinished(const FileDesc& file) {
  CurrentDownloadSize += file.S;
  ++CurrentDownloadFileCount;
  Progress = static_cast<float>(CurrentDownloadSize) / static_cast<float>(TotalDownloadSize);
}

void AppUpdaterProgressData::TakeBackRealTimeSize(uint64_t size) {
  uint64_t now = CurrentRealTimeFileDownloadSize;
  while (!CurrentRealTimeFileDownloadSize.compare_exchange_weak(now, now - std::min(now, size))) continue;
}

void AppUpdaterProgressData::AddSpeedTime(double deltaTime) {
  if ((m_speedTime += deltaTime) < DURATIONTIME) return;
  LoadSpeed = static_cast<double>(m_speedSize.exchange(0)) / std::exchange(m_speedTime, 0);
}

void AppUpdaterProgressData::ResetSpeedInit() {
  m_speedTime = 0;
  m_speedSize = 0;
}

void AppUpdaterProgressData::Clear() {
  CurrentUpdateResourceType = UpdateResourceType::UnKnow;
  Progress = 0;
  LoadSpeed = 0;
  TotalDownloadFileCount = TotalDownloadSize = 0;
  CurrentDownloadingFileSize = CurrentDownloadFileCount = CurrentDownloadSize = 0;
  CurrentRealTimeFileDownloadSize = m_highestTotal = 0;
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
