#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace Pack {

/// What goes into one bundle. All but the name and the files comes from the folder's optional "bundle.json".
struct BundleSource {
  std::string name;
  std::map<std::string, Tessaroc::Bytes> files;  ///< By address.
  bool shipped = false;
  std::vector<std::string> labels;
  std::vector<std::string> dependencies;
};

/// A bundle for each folder in `content`, and "code" for the modules with their two lists. Throws an error that names
/// the file at fault.
std::vector<BundleSource> ReadContent(const std::string& content, const std::vector<std::string>& modules);

}  // namespace Pack
