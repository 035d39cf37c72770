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
/// the file at fault, also for a file that no device takes (RequireDeviceSize). With `readAll` false, only the files
/// whose form is checked are read, and the others are left in `unread`.
std::vector<BundleSource> ReadContent(const std::string& content, const std::vector<std::string>& modules,
                                      bool readAll = true);

/// Throws FormatError for a file of 2 GiB or more, which no device takes: it reads an asset whole, and the resource
/// manifest's sizes as 32-bit signed numbers. `shownAs` names the file.
void RequireDeviceSize(const std::string& path, const std::string& shownAs);

/// Writes the bundle of `source`, which `content` holds, to `path`, reading the unread files piece by piece, and then
/// refuses it by name if no device would take it.
void WriteBundle(const std::string& content, const BundleSource& source, const std::string& path);

}  // namespace Pack
