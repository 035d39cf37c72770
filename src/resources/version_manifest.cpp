#include "resources/version_manifest.h"

#include "core/logging/logger.h"
#include "resources/app_updater_hints.h"
#include "resources/filter_version_manifest.h"
#include "resources/resource_paths.h"
#include "resources/version_manifest_parser.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

constexpr LazyLogger<"VersionManifest"> kLog;

void VersionManifest::InitDic() {
  if (std::exchange(m_indexed, true)) return;
  m_byName.reserve(Datas.size());
  for (const FileDescPtr& entry : Datas) m_byName[entry->N] = entry;
}

FileDesc* VersionManifest::Find(const std::string& name) const {
  const auto found = m_byName.find(name);
  return found == m_byName.end() ? nullptr : found->second.get();
}

void VersionManifest::UpdateInnerFile(const FileDescPtr& desc) {
  InitDic();
  kLog->DebugFormat("Update inner file that name is \"{0}\" .", desc->N);
  if (FileDesc* own = Find(desc->N)) return desc->CopyTo(*own);
  m_byName[desc->N] = desc;
  Datas.push_back(desc);
}

FileDescList VersionManifest::CalculateDifference(const VersionManifest& other, ResSyncMode mode, const Filter& filter,
                                                  const Filter& localModeFilter,
                                                  const Filter& lanDataTableUpdateRuleFilter,
                                                  bool isCalcRemoteManifest) {
  if (mode == ResSyncMode::SUB_GROUP && !filter) throw ArgumentNullError("filter");
  InitDic();
  const bool filterLanguages = AppUpdaterHints::Instance().EnableTableLanDataFliterUpdate;
  const auto differs = [&](const FileDesc& entry) {
    const FileDesc* own = Find(entry.N);
    return !own || own->H != entry.H;
  };
  const auto isWanted = [&](const FileDescPtr& entry) {
    switch (mode) {
      case ResSyncMode::FULL:
      case ResSyncMode::FULL_FILTER:
        if (filterLanguages && lanDataTableUpdateRuleFilter(entry->N)) return false;
        if (!differs(*entry) || CalcDiff_CheckLocalFile(entry, isCalcRemoteManifest)) return false;
        return mode == ResSyncMode::FULL || !FilterVersionManifestParser::CheckPartialFilter(*entry);
      case ResSyncMode::LOCAL:
        return Find(entry->N) ? differs(*entry) : localModeFilter && !localModeFilter(entry->RN);
      case ResSyncMode::SUB_GROUP:
        return !filter(entry->RN) && differs(*entry);
    }
    return false;
  };

  FileDescList difference;
  // By index, since a filter is the game's code and may make `other` be recycled.
  for (size_t i = 0; i < other.Datas.size(); ++i) {
    if (FileDescPtr entry = other.Datas[i]; isWanted(entry)) difference.push_back(std::move(entry));
  }
  return difference;
}

bool VersionManifest::CalcDiff_CheckLocalFile(const FileDescPtr& desc, bool isCalcRemoteManifest) {
  if (!isCalcRemoteManifest || !AppUpdaterHints::Instance().EnableCalcDiffCheckFile) return false;
  InitDic();
  const FileDesc* own = Find(desc->N);
  if ((own && own->H == desc->H) || Md5OfFile(ResourcePaths::GetUpdateFileLocalPath(*desc)) != desc->H) return false;
  UpdateInnerFile(desc);
  return true;
}

void VersionManifest::Recycle() {
  m_byName.clear();
  m_indexed = false;
  for (FileDescPtr& entry : std::exchange(Datas, {})) {
    if (entry.use_count() == 1) VersionManifestParser::Pools().Recycle(std::move(entry));
  }
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
