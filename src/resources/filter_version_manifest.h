#pragma once

#include <map>
#include <unordered_map>

#include "base/bytes.h"
#include "base/delegate.h"
#include "resources/file_desc.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

enum class AssetDeliveryMode { InstallTime = 1, FastFollow, OnDemand, PartialRes };
enum class FilterManifestType { PackagePartialFilter, RemotePartialFilter, PackageGoogleFilter };

/// Assigns one file to a pack.
struct FilterFileDesc {
  std::string N;
  int32_t type = 0;
  std::string AssetPackName;

  AssetDeliveryMode assetDeliveryMode() const { return static_cast<AssetDeliveryMode>(type); }
  std::string RN() const;
  FilterFileDesc Clone() const { return *this; }
  void CopyTo(FilterFileDesc& other) const { other = *this; }
};

struct FilterVersionManifest {
  /// By mode, then by pack.
  std::map<AssetDeliveryMode, std::map<std::string, std::vector<FilterFileDesc>>> mDeliveryFilterFileDscsDic;
  std::vector<FilterFileDesc> Datas;
  std::unordered_map<std::string, FilterFileDesc> mFilterFileDscsDic;
};

/// Reads filters, {"name": "mode#pack", ...}, and keeps those in force. Main thread only.
class FilterVersionManifestParser {
 public:
  using Slot = std::shared_ptr<const FilterVersionManifest>;
  using DeferredFileSink = Delegate<void(const std::string& pack, FileDescPtr file)>;

  static Slot& PackagePartialFilterManifest();
  static Slot& RemotePartialFilterManifest();
  static Slot& PackageGoogleFilterManifest();

  /// The remote filter, or else the package's; null without either.
  static Slot FilterManifest();

  /// Throws FormatError, and then leaves the slot as it was.
  static void InitFilterVersionManifest(std::string_view manifestContent, FilterManifestType filterManifestType);
  static void InitFilterVersionManifest(ByteView bytes, FilterManifestType filterManifestType);

  static FilterVersionManifest Parse(std::string_view manifestContent);
  static Bytes Serialize(const FilterVersionManifest& manifest);

  /// Whether the file belongs to a deferred pack. If so, the sink gets a copy of it.
  static bool CheckPartialFilter(const FileDesc& fileDesc);
  static void SetDeferredFileSink(DeferredFileSink sink);
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
