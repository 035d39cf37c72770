#include "resources/version_manifest.h"

#include <boost/unordered/unordered_flat_set.hpp>

#include "core/logging/logger.h"
#include "resources/app_updater_hints.h"
#include "resources/filter_version_manifest.h"
#include "resources/resource_paths.h"
#include "resources/version_manifest_parser.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

constexpr LazyLogger<"VersionManifest"> kLog;

/// Flat, and without copies of the names: a manifest of tens of thousands of entries does not fit the cache.
struct VersionManifest::Index {
  struct ByName {
    using is_transparent = void;

    static std::string_view NameOf(std::string_view name) { return name; }
    static std::string_view NameOf(const FileDescPtr& entry) { return entry->N; }
    size_t operator()(const auto& key) const { return std::hash<std::string_view>()(NameOf(key)); }
    bool operator()(const auto& a, const auto& b) const { return NameOf(a) == NameOf(b); }
  };

  boost::unordered_flat_set<FileDescPtr, ByName, ByName> entries;
};

VersionManifest::VersionManifest() = default;
VersionManifest::~VersionManifest() = default;

void VersionManifest::InitDic() {
  if (m_index) return;
  m_index = std::make_unique<Index>();
  m_index->entries.reserve(Datas.size());
  m_index->entries.insert(Datas.rbegin(), Datas.rend());
}

FileDesc* VersionManifest::FileDscsDic(std::string_view name) const {
  if (!m_index) return nullptr;
  const auto found = m_index->entries.find(name);
  return found == m_index->entries.end() ? nullptr : found->get();
}

void VersionManifest::UpdateInnerFile(const FileDescPtr& desc) {
  InitDic();
  kLog->DebugFormat("Update inner file that name is \"{0}\" .", desc->N);
  if (FileDesc* own = FileDscsDic(desc->N)) return desc->CopyTo(*own);
  m_index->entries.insert(desc);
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
    const FileDesc* own = FileDscsDic(entry.N);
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
        return FileDscsDic(entry->N) ? differs(*entry) : localModeFilter && !localModeFilter(entry->RN);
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
  const FileDesc* own = FileDscsDic(desc->N);
  if ((own && own->H == desc->H) || Md5OfFile(ResourcePaths::GetUpdateFileLocalPath(*desc)) != desc->H) return false;
  UpdateInnerFile(desc);
  return true;
}

void VersionManifest::Recycle() {
  m_index.reset();
  for (FileDescPtr& entry : std::exchange(Datas, {})) {
    if (entry.use_count() == 1) VersionManifestParser::Pools().Recycle(std::move(entry));
  }
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
