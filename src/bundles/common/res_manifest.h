#pragma once

#include <boost/describe/enum.hpp>
#include <string>
#include <string_view>
#include <vector>

/// One bundle of the catalogue. Its file is the name with ".x".
struct ABTableItem {
  std::string Name;
  std::vector<std::string> Dependencies;
};

namespace Tessaroc::AssetBundleManager::Runtime {

BOOST_DEFINE_ENUM_CLASS(ResourceLoadInitError, LoadResManifestFailure, LoadDataManifestFailure, LoadFileListFailure,
                        UnKnow)

/// The catalogue, file_list.x: {"Tables": [{"Name": "ui", "Dependencies": ["fonts"]}, ...]}.
struct ResManifest {
  /// Throws FormatError, also without "Tables".
  static ResManifest Parse(std::string_view json);

  std::vector<ABTableItem> Tables;
};

/// What `find` gives for the longest start of `path` that it knows, cut only before slashes.
template <class Find>
auto FindByLongestPrefix(std::string_view path, Find find) {
  auto found = find(path);
  for (size_t slash; !found && (slash = path.rfind('/')) != path.npos;) found = find(path = path.substr(0, slash));
  return found;
}

inline std::string LastSegmentOf(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

}  // namespace Tessaroc::AssetBundleManager::Runtime
