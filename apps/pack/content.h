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
  std::map<std::string, std::string> unread;     ///< By address, the file that holds it: only when asked for.
  bool shipped = false;
  std::vector<std::string> labels;
  std::vector<std::string> dependencies;
};

/// A bundle for each folder in `content`, and "code" for the modules with their two lists. Throws an error that names
/// the file at fault. With `readAll` false, only the files whose form is checked are read, and the others are left in
/// `unread`.
std::vector<BundleSource> ReadContent(const std::string& content, const std::vector<std::string>& modules,
                                      bool readAll = true);

}  // namespace Pack
