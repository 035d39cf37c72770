#pragma once

#include "base/bytes.h"
#include "core/pools/resource_pool.h"
#include "resources/version_manifest.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

enum class ResManifestType { LegacyManifest, VmsManifest };

/// Reads and writes manifests. The legacy form is one object, {"name": "path#size#md5", ...}; the VMS form holds that
/// as "file_list", beside the download addresses. The hint VMS_MANIFEST_FORMAT chooses, never the content.
///
/// Reading throws FormatError, also for an entry whose file would lie outside the persistent root. The text is read as
/// it goes, without a tree. An entry equal in every field to the one of its name in `sharing` is that very entry, so
/// that manifests that mostly agree (the built-in, local and remote ones of a kind) hold each entry once; `sharing`
/// must outlive the read.
class VersionManifestParser {
 public:
  static Core::ResourcePools::ResourcePool<FileDesc>& Pools();
  static void Init() { Pools(); }

  static VersionManifestPtr Parse(std::string_view manifestContent, const VersionManifest* sharing = nullptr);
  static VersionManifestPtr ParseVmsManifest(std::string_view manifestContent,
                                             const VersionManifest* sharing = nullptr);
  static VersionManifestPtr ParseLegacyManifest(std::string_view manifestContent,
                                                const VersionManifest* sharing = nullptr);

  /// The manifest of this name under the persistent root; null when there is none.
  static VersionManifestPtr LoadLocal(std::string_view manifestName, const VersionManifest* sharing = nullptr);

  static Bytes Serialize(const VersionManifest& manifest);
  static Bytes SerializeVms(const VersionManifest& manifest);
  static Bytes SerializeLegacy(const VersionManifest& manifest);
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
