/*
 * Finds package assets by name and reads each at its first request into a cache. The key is the
 * path found, so a name with and without its extension gives the same asset. Find hands itself on
 * as the resolver, so a reference met while reading loads its target through the same cache.
 */
#include "host/scene/built_in_resources.h"

#include <filesystem>
#include <map>
#include <set>

#include "base/file.h"
#include "base/scope_exit.h"
#include "host/scene/asset_files.h"
#include "host/system/package.h"

namespace Host::BuiltInResources {
namespace {

struct Cache {
  std::map<std::string, std::unique_ptr<Asset>> byPath;
  std::set<std::string> beingRead;
};

std::optional<std::string> PathOf(const std::string& name) {
  if (!Tessaroc::StaysInsideFolder(name)) return std::nullopt;
  const std::filesystem::path wanted = Package::DataFolder() + "/Resources/" + name;
  if (Tessaroc::FileExists(wanted)) return wanted;

  // Folders are listed in no fixed order; the sorted set makes "Door.asset" win over "Door.png"
  // every time.
  std::set<std::string> candidates;
  std::error_code noFolder;
  for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path(), noFolder)) {
    if (entry.is_regular_file() && entry.path().stem() == wanted.filename()) candidates.insert(entry.path());
  }
  return candidates.empty() ? std::nullopt : std::optional(*candidates.begin());
}

}  // namespace

Ref<Asset> Find(const std::string& name) {
  const std::optional<std::string> path = PathOf(name);
  if (!path) return {};
  Cache& cache = Tessaroc::Global<Cache>();
  // Nested calls may insert entries meanwhile, but a map never moves its elements, so this
  // reference holds. A failed read leaves it null, and the next call tries again.
  std::unique_ptr<Asset>& asset = cache.byPath[*path];
  if (!asset) {
    // A path that is still being read has led back to itself, as when A refers to B and B to A.
    if (!cache.beingRead.insert(*path).second) throw Tessaroc::FormatError(*path + ": refers to itself");
    const Tessaroc::ScopeExit done([&] { cache.beingRead.erase(*path); });
    asset = ReadAsset(*path, Tessaroc::ReadFile(*path), &Find);
  }
  return asset.get();
}

}  // namespace Host::BuiltInResources
