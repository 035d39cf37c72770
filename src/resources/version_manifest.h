#pragma once

#include <boost/describe/enum.hpp>

#include "base/delegate.h"
#include "resources/file_desc.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

enum class ResSyncMode {
  FULL,         ///< Everything that is new or changed.
  LOCAL,        ///< What is changed, and of the new only what the local-mode filter lets through.
  SUB_GROUP,    ///< What the filter lets through.
  FULL_FILTER,  ///< As FULL, but the files of deferred packs are set aside.
};
BOOST_DESCRIBE_ENUM(ResSyncMode, FULL, LOCAL, SUB_GROUP, FULL_FILTER)

/// True leaves the entry out. It may rewrite the name in the entry.
using AppUpdaterFileUpdateRuleFilter = Delegate<bool(std::string& remoteName)>;

/// The files of one kind of resource. Main thread only.
class VersionManifest {
 public:
  using Filter = AppUpdaterFileUpdateRuleFilter;

  VersionManifest();
  ~VersionManifest();

  size_t Count() const { return Datas.size(); }
  uint64_t GetTotalSize() const { return TotalSizeOf(Datas); }

  /// Indexes the entries by name, once. Of two with one name the later counts.
  void InitDic();

  /// The entry of that name; null without one, and before InitDic.
  FileDesc* FileDscsDic(std::string_view name) const;

  /// Puts `desc` itself in the place of the entry of its name, or adds it. The entry it replaces is left as it was,
  /// since other manifests may hold it too.
  void UpdateInnerFile(const FileDescPtr& desc);

  /// The entries of `other` that must be fetched to reach it from this one. What `other` lacks is never reported.
  /// `filter` and `localModeFilter` see remote names; the language filter sees resource names. A name that a filter
  /// rewrites goes into a copy of the entry, which takes the entry's place in `other`.
  FileDescList CalculateDifference(VersionManifest& other, ResSyncMode mode = ResSyncMode::FULL,
                                   const Filter& filter = {}, const Filter& localModeFilter = {},
                                   const Filter& lanDataTableUpdateRuleFilter = {}, bool isCalcRemoteManifest = false);

  /// Takes `desc` over, and answers true, when its file is already on the disk and the hint allows that.
  bool CalcDiff_CheckLocalFile(const FileDescPtr& desc, bool isCalcRemoteManifest);

  /// Empties the manifest. Entries that nobody else holds go back to the pool; an entry that another manifest, a list
  /// or a caller still holds stays as it is.
  void Recycle();

  std::string CdnAddress;
  std::string RemoteAddress;
  std::string CryptCompressMagic;
  FileDescList Datas;

 private:
  struct Index;

  /// Makes `with` the entry at `at`, in the index too.
  void Replace(size_t at, FileDescPtr with);

  std::unique_ptr<Index> m_index;
};

using VersionManifestPtr = std::shared_ptr<VersionManifest>;

}  // namespace Tessaroc::AppUpdaterLib::Runtime
