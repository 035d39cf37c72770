/*
 * Asks the host package and the process for the program's folders, and puts them in place of the
 * placeholders in a path.
 */
#include "core/helpers/utils_path.h"

#include <filesystem>

#include "base/global.h"
#include "base/text.h"
#include "host/system/package.h"

namespace Framework::Utils::UtilsPath {
namespace {

// Reads the folders once, when the shared object is built. A later change of the working directory
// shows in GetCurrentDirectory but not in TranslatePath.
struct Placeholders {
  const std::pair<std::string_view, std::string> rows[3] = {{"{CurrentDir}", GetCurrentDirectory()},
                                                            {"{PersistentDir}", GetPersistentDirectory()},
                                                            {"{StreamingAssetsDir}", GetStreamingAssetsDirectory()}};
};

}  // namespace

std::string GetCacheDirectory() { return Host::Package::PersistentFolder(); }
std::string GetPersistentDirectory() { return Host::Package::PersistentFolder(); }
std::string GetStreamingAssetsDirectory() { return Host::Package::BuiltInFolder(); }
std::string GetCurrentDirectory() { return std::filesystem::current_path(); }

std::string TranslatePath(std::string path) {
  for (const auto& [placeholder, folder] : Tessaroc::Global<Placeholders>().rows) {
    path = Tessaroc::ReplaceAll(path, placeholder, folder);
  }
  return path;
}

std::string TrimEndingSeparator(std::string_view url) {
  // "a/b//" becomes "a/b". For text of separators alone the search gives npos, and adding 1 wraps
  // to 0, so the result is empty.
  return std::string(url.substr(0, url.find_last_not_of("/\\") + 1));
}

}  // namespace Framework::Utils::UtilsPath
