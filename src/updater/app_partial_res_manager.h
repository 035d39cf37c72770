#pragma once

#include <deque>

#include "base/delegate.h"
#include "updater/records/app_updater_progress_data.h"
#include "updater/records/deferred_packs.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

enum class CheckResponseErrorCode { CANENTER, NEEDDOWNLOAD, HAVEDOWNLOADING, STARTDOWNLOAD, DOWNLOADFINISH };

struct CheckResponse {
  CheckResponseErrorCode errCode = CheckResponseErrorCode::CANENTER;
  std::string tips;  ///< With NEEDDOWNLOAD, the size as text.

  CheckResponse Clone() const { return *this; }
  void Clear() { *this = {}; }
};

/// Downloads the packs that update runs have deferred, one run for each, and records the new version after the last.
/// Packs are named in lists separated by commas; unknown names are ignored. Main thread only.
///
/// A pack whose run fails stays in flight. AppUpdaterStartPartialResDownload tries it again; Clear gives it up.
class AppPartialResManager {
 public:
  using ResponseAction = Delegate<void(const CheckResponse&)>;

  static AppPartialResManager& Instance() { return Global<AppPartialResManager>(); }

  void CheckPartialResIsNeedDown(std::string_view modulename_str, const ResponseAction& responseAction) const;
  void CheckAllPartialResIsNeedDown(const ResponseAction& responseAction) const;

  /// Queues the packs, and starts the first unless one is in flight.
  void StartDownPartialRes(std::string_view modulename_str);
  void StartAllDownPartialRes() { StartDownPartialRes(PendingNames()); }

  /// Hears STARTDOWNLOAD and DOWNLOADFINISH, once for each batch.
  void SetResponseAction(ResponseAction responseAction) { m_responseAction = std::move(responseAction); }

  /// Forgets the pack in flight, which stays pending, and the batch's sizes.
  void Clear();

  void AddToUpdatePartialResInfoDics(const std::string& ModuleName, FileDescPtr fileDesc);
  bool IsAllPartialFileUpdateFinish() const { return m_packs.pending.empty(); }
  PartialFileDescInfoPtr DownloadingPartialInfo() const { return m_packs.downloading; }
  FileDescList GetPartialResDownList() const;
  const auto& UpdatePartialFileDescDics() const { return m_packs.pending; }
  const auto& WaitDownloadingPartialInfoList() const { return m_waiting; }
  const auto& DownloadFinishPartialFileDescDics() const { return m_finished; }

  // Of the whole batch. Without one, the progress is not a number.
  uint64_t HaveDownSize() const { return m_haveDownSize; }
  uint64_t TotalDownSize() const { return m_totalDownSize; }
  uint64_t TotalCurrentDownloadSize() const { return m_haveDownSize + ProgressData().TotalCurrentDownloadSize(); }
  float Progress() const;
  std::string ProgressStr() const;
  double LoadSpeed() const { return ProgressData().LoadSpeed; }
  /// The updater's, asked of the facade when first used and kept from then on.
  AppUpdaterProgressData& ProgressData() const;

  static std::string GetSizeStr(uint64_t size) { return SizeText(static_cast<double>(size)); }

 private:
  std::string PendingNames() const;
  bool IsUnderWay(const PartialFileDescInfoPtr& pack) const;
  void DoStartDownLoad();
  void DoDownLoadFinish();
  /// Tells the batch's listener, if any, of `code`.
  void Notify(CheckResponseErrorCode code);

  DeferredPacks& m_packs = DeferredPacks::Instance();
  std::deque<PartialFileDescInfoPtr> m_waiting;
  OrderedMap<std::string, PartialFileDescInfoPtr> m_finished;
  ResponseAction m_responseAction;
  CheckResponse m_response;  ///< Listeners get a copy.
  uint64_t m_haveDownSize = 0;
  uint64_t m_totalDownSize = 0;
  mutable std::shared_ptr<AppUpdaterProgressData> m_progressData;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
