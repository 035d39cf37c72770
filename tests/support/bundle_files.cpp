/*
 * Packs each bundle that has assets into a file of its own and lists all bundles with their
 * dependencies in file_list.x.
 */
#include "support/bundle_files.h"

#include "base/format.h"
#include "base/text.h"
#include "host/content/bundle.h"

namespace Testing {

using namespace Tessaroc;

Files BundleFiles(const std::vector<BundleSpec>& bundles) {
  Files files;
  std::vector<std::string> entries;
  for (const BundleSpec& bundle : bundles) {
    std::map<std::string, Bytes> assets;
    for (const auto& [name, content] : bundle.assets) assets[name] = ToBytes(content);
    if (!assets.empty()) files[bundle.name + ".x"] = AsText(Host::MakeBundle(assets));
    // No dependencies become null, not an empty list; a and b become ["a","b"]. Names are inserted
    // without escaping.
    const std::string list = bundle.dependencies.empty() ? "null" : "[\"" + Join(bundle.dependencies, "\",\"") + "\"]";
    entries.push_back(Format(R"({{"Name": "{0}", "Dependencies": {1}}})", bundle.name, list));
  }
  files["file_list.x"] = R"({"Tables": [)" + Join(entries, ",") + "]}";
  return files;
}

}  // namespace Testing
