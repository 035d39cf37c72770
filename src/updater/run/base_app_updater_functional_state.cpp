#include "updater/run/base_app_updater_functional_state.h"

#include "base/crypto.h"
#include "base/text.h"
#include "host/system/platform.h"
#include "resources/common_const.h"
#include "resources/file_server_choice.h"
#include "updater/records/app_version_manager.h"
#include "updater/run/app_check_missing_res_state.h"
#include "updater/run/app_update_data_res_states.h"
#include "updater/run/sequencing_states.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

using Base = BaseAppUpdaterFunctionalState;

bool Matches(const Bytes& bytes, const std::string& md5) {
  const bool isDigest = md5.size() == 32 && md5.find_first_not_of("0123456789abcdefABCDEF") == md5.npos;
  return !isDigest || EqualsIgnoringCase(md5, ToHex(Crypto::Digest(Crypto::Hash::Md5, bytes)));
}

}  // namespace

ILogger* Base::Logger() {
  if (!m_logger) m_logger = LoggerManager::GetLogger(SimpleTypeName(typeid(*this)));
  return m_logger.get();
}

void Base::Enter(AppUpdaterFsmOwner& owner, const ValueList& args) {
  State::Enter(owner, args);
  m_visit.emplace();
}

void Base::Execute(AppUpdaterFsmOwner& owner) {
  if (HasFailed()) return owner.ChangeState<AppUpdateFailureState>();
  if (m_reading) return TakeReading();
  Step();
}

void Base::Exit(AppUpdaterFsmOwner& owner) {
  State::Exit(owner);
  m_visit.reset();
  m_reading.reset();
}

void Base::TakeReading() {
  if (m_reading->taken.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  std::optional<Reading> reading = std::exchange(m_reading, std::nullopt);
  const Action take = OrFail(reading->error, [&] { return reading->taken.get(); });
  if (take) take();
  // What the read held, a large text often, goes back before the next worker takes more.
  Host::Platform::ReleaseFreedMemory();
}

void Base::Fail(AppUpdaterErrorType error, std::string cause) const {
  Context().ErrorType = error;
  Context().ErrorCause = std::move(cause);
}

void Base::LoadBuiltIn(std::string_view name, Delegate<void(Answer)> then) {
  Owner().Request.Load(Context().GetStreamingAssetsPath(name), WhileHere<Answer>([then](Answer bytes) {
                         return bytes && !bytes->empty() ? then(std::move(bytes)) : then(std::nullopt);
                       }));
}

void Base::Fetch(const RemoteFile& file) {
  const bool ossFirst = FileServerChoice::Instance().AsksObjectStorageFirst(file.urlOn(FileServerType::CDN),
                                                                            file.urlOn(FileServerType::OSS));
  Fetch(file, ossFirst ? FileServerType::OSS : FileServerType::CDN, true);
}

void Base::Fetch(const RemoteFile& file, FileServerType server, bool otherLeft) {
  const auto onAnswer = [this, file, server, otherLeft](Answer bytes) {
    if (bytes && !bytes->empty() && Matches(*bytes, file.md5)) return file.then(std::move(*bytes));
    const FileServerType other = server == FileServerType::CDN ? FileServerType::OSS : FileServerType::CDN;
    if (otherLeft) return Fetch(file, other, false);
    Fail(file.failure, Owner().Request.LastError());
  };
  const std::string url = file.urlOn(server);
  Log().InfoFormat("Start request remote {0} manifest {1} .", file.kind, url);
  Owner().Request.Load(url, WhileHere<Answer>(onAnswer));
}

AppUpdaterErrorType Base::BuiltInFailureOf(UpdateResourceType type) {
  return type == UpdateResourceType::TableData ? LoadBuiltinDataManifestFailure : LoadBuiltinResManifestFailure;
}

void Base::LoadManifests(UpdateResourceType type, VersionManifestPtr sharing, Action then) {
  const bool tables = type == UpdateResourceType::TableData;
  VersionManifestPtr& local = tables ? Context().LocalDataManifest : Context().LocalResManifest;
  VersionManifestPtr& builtIn = tables ? Context().BuiltInDataManifest : Context().BuiltInResManifest;
  const std::string name = ResourcePaths::GetResManifestName("", type, false);
  const auto loadBuiltIn = [this, type, name, sharing, then, &local, &builtIn] {
    LoadBuiltIn(name, [this, type, sharing, then, &local, &builtIn](Answer bytes) {
      if (!bytes) return Fail(BuiltInFailureOf(type));
      ReadAside<VersionManifestPtr>(
          BuiltInFailureOf(type),
          [bytes = std::move(*bytes), like = local     ? local
                                             : builtIn ? builtIn
                                                       : sharing] {
            return AppVersionManager::ParseResManifest(bytes, like.get());
          },
          [then, &builtIn](VersionManifestPtr parsed) {
            builtIn = std::move(parsed);
            then();
          });
    });
  };
  if (!AppVersionManager::IsLocalResManifestExist(name)) return loadBuiltIn();
  ReadAside<VersionManifestPtr>(
      ParseLocalResManifestFailure,
      [name, like = local ? local : sharing] { return AppVersionManager::LoadLocalResManifest(name, like.get()); },
      [&local, loadBuiltIn](VersionManifestPtr parsed) {
        if (parsed) local = std::move(parsed);  // Unless the file went meanwhile.
        loadBuiltIn();
      });
}

void Base::LoadBuiltInFilter(const std::string& name, FilterManifestType slot, Action then) {
  LoadBuiltIn(name, [this, name, slot, then](const Answer& bytes) {
    try {
      if (bytes) FilterVersionManifestParser::InitFilterVersionManifest(*bytes, slot);
      if (!bytes) Log().ErrorFormat("Load built filterverisonlist failure , file not exist name is  \"{0}\" !", name);
    } catch (const FormatError& error) {
      Log().ErrorFormat("Parse filterverisonlist failure , error stackTrace : {0}", error);
    }
    then();
  });
}

bool Base::CheckDisk() {
  Context().FetchDeviceStorageInfo();
  const DiskInfo& disk = Context().DiskInfo;
  const bool full =
      disk.IsGetReady && disk.TotalSpace < int64_t{disk.BusySpace} + CommonConst::MIN_DISK_AVAILABLE_SPACE;
  if (full) Fail(DiskIsNotEnoughToDownPatchFiles);
  return !full;
}

void Base::PerformNextResUpdateOperation() {
  if (Context().DownloadMode == AppUpdateDownloadMode::MultiThread) {
    Owner().ChangeState<AppUpdateMTDataResState>();
  } else {
    Owner().ChangeState<AppUpdateDataResState>();
  }
  Owner().Send(Message::PerformResUpdateOperation);
}

void Base::EnterClosingStates() {
  if (Hints().EnableCheckMissingRes) return Owner().ChangeState<AppCheckMissingResState>();
  Owner().ChangeState<AppUpdateCompletedState>();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
