#include "resources/version_manifest.h"

#include <boost/unordered/unordered_flat_set.hpp>

#include "core/logging/logger.h"
#include "resources/app_updater_hints.h"
#include "resources/filter_version_manifest.h"
#include "resources/resource_paths.h"
#include "resources/version_manifest_parser.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

constexpr LazyLogger<"VersionManifest"> kLog;

/// Flat, and without copies of the names: a manifest of hundreds of thousands of entries does not fit the cache. Each
/// slot knows where its entry stands in Datas, so that the entry can be replaced there at once.
struct VersionManifest::Index {
  struct Slot {
    FileDescPtr entry;
    size_t at;
  };

  struct ByName {
    using is_transparent = void;

    static std::string_view NameOf(std::string_view name) { return name; }
    static std::string_view NameOf(const Slot& slot) { return slot.entry->N; }
    size_t operator()(const auto& key) const { return std::hash<std::string_view>()(NameOf(key)); }
    bool operator()(const auto& a, const auto& b) const { return NameOf(a) == NameOf(b); }
  };

  boost::unordered_flat_set<Slot, ByName, ByName> slots;
};

VersionManifest::VersionManifest() = default;
VersionManifest::~VersionManifest() = default;

void VersionManifest::InitDic() {
  if (m_index) return;
  m_index = std::make_unique<Index>();
  m_index->slots.reserve(Datas.size());
  // The first of a name that goes in stays, so the later entry counts.
  for (size_t at = Datas.size(); at-- > 0;) m_index->slots.insert({Datas[at], at});
}

FileDesc* VersionManifest::FileDscsDic(std::string_view name) const {
  if (!m_index) return nullptr;
  const auto found = m_index->slots.find(name);
  return found == m_index->slots.end() ? nullptr : found->entry.get();
}

void VersionManifest::UpdateInnerFile(const FileDescPtr& desc) {
  InitDic();
  kLog->DebugFormat("Update inner file that name is \"{0}\" .", desc->N);
  const auto found = m_index->slots.find(std::string_view(desc->N));
  if (found == m_index->slots.end()) {
    m_index->slots.insert({desc, Datas.size()});
    return Datas.push_back(desc);
  }
  // Datas is open to callers, so the slot's place is checked before it is trusted.
  size_t at = found->at;
  if (at >= Datas.size() || Datas[at] != found->entry) {
    at = std::ranges::find(Datas, found->entry) - Datas.begin();
    if (at == Datas.size()) Datas.push_back(found->entry);
  }
  Replace(at, desc);
}

void VersionManifest::Replace(size_t at, FileDescPtr with) {
  FileDescPtr& place = Datas[at];
  if (m_index) {
    const auto found = m_index->slots.find(std::string_view(place->N));
    if (found != m_index->slots.end() && found->entry == place) m_index->slots.erase(found);
    m_index->slots.insert({with, at});
  }
  // The entry that leaves may be the last hold on it.
  if (FileDescPtr old = std::exchange(place, std::move(with)); old.use_count() == 1) {
    VersionManifestParser::Pools().Recycle(std::move(old));
  }
}

FileDescList VersionManifest::CalculateDifference(VersionManifest& other, ResSyncMode mode, const Filter& filter,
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
  // A filter sees a copy of the field. What it rewrites goes into a copy of the entry, since the entry may belong to
  // other manifests too, and the copy takes the entry's place in `other`.
  const auto skips = [&](const Filter& rule, FileDescPtr& entry, size_t at, std::string FileDesc::*field) {
    std::string value = (*entry).*field;
    const bool skip = rule(value);
    if (value != (*entry).*field) {
      FileDescPtr copy = entry->Clone();
      (*copy).*field = std::move(value);
      if (at < other.Datas.size() && other.Datas[at] == entry) other.Replace(at, copy);
      entry = std::move(copy);
    }
    return skip;
  };
  const auto isWanted = [&](FileDescPtr& entry, size_t at) {
    switch (mode) {
      case ResSyncMode::FULL:
      case ResSyncMode::FULL_FILTER:
        if (filterLanguages && skips(lanDataTableUpdateRuleFilter, entry, at, &FileDesc::N)) return false;
        if (!differs(*entry) || CalcDiff_CheckLocalFile(entry, isCalcRemoteManifest)) return false;
        return mode == ResSyncMode::FULL || !FilterVersionManifestParser::CheckPartialFilter(*entry);
      case ResSyncMode::LOCAL:
        if (FileDscsDic(entry->N)) return differs(*entry);
        return localModeFilter && !skips(localModeFilter, entry, at, &FileDesc::RN);
      case ResSyncMode::SUB_GROUP:
        return !skips(filter, entry, at, &FileDesc::RN) && differs(*entry);
    }
    return false;
  };

  FileDescList difference;
  // By index, since a filter is the game's code and may make `other` be recycled.
  for (size_t i = 0; i < other.Datas.size(); ++i) {
    if (FileDescPtr entry = other.Datas[i]; isWanted(entry, i)) difference.push_back(std::move(entry));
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
