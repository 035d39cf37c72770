#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "resources/update_res_map.h"
#include "resources/version_manifest_parser.h"

// Inline, for the programs that link the updater.
namespace Testing {

/// A record's entries one to a line, in order, since the order of a manifest's entries is that of the downloads.
inline std::string CanonicalRecord(std::string_view name, const std::string& text) {
  namespace Updater = Tessaroc::AppUpdaterLib::Runtime;
  std::vector<std::string> lines;
  if (name == "update_res_map.x") {
    for (const auto& [resource, item] : Updater::UpdateResMapParser::Parse(text).ResMap) {
      lines.push_back(item.ResName + " " + item.FileName);
    }
  } else {
    const auto manifest = Updater::VersionManifestParser::Parse(text);
    lines.push_back(
        Tessaroc::Join(std::vector{manifest->CdnAddress, manifest->RemoteAddress, manifest->CryptCompressMagic}, " "));
    for (const auto& entry : manifest->Datas) {
      lines.push_back(Tessaroc::Format("{0} {1} {2} {3}", entry->N, entry->S, entry->H, entry->RN));
    }
  }
  std::ranges::sort(lines);
  return Tessaroc::Join(lines, "\n");
}

/// Every file under the persistent root `root` with its content, the records of installed files canonical.
inline std::map<std::string, std::string> StoredData(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), root).generic_string();
    const std::string content = Tessaroc::ReadTextFile(entry.path());
    const bool record = name == "res_android.json" || name == "res_data.json" || name == "update_res_map.x";
    files[name] = record ? CanonicalRecord(name, content) : content;
  }
  return files;
}

}  // namespace Testing
