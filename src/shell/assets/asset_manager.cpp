/*
 * Wraps the host's content loading in three forms: blocking, awaitable and callback. The forms
 * that take a reference pass its address to those that take a path, and template loads can go
 * through a cache for the whole process.
 */
#include "shell/assets/asset_manager.h"

#include "core/logging/xlog.h"

namespace Framework::Resource::AssetManager {
namespace {

using Debug::XLog;
using Host::Ref;
using Host::SceneObject;
namespace Stowables = Host::Stowables;

// A type of its own, so that Tessaroc::Global keeps this map apart from other maps with the same
// key and value.
struct PretilCache : std::unordered_map<std::string, Ref<Host::Template>> {};

}  // namespace

// Blocks the caller until the instance is there or has failed.
Ref<SceneObject> AssetManager::Instantiate(const std::string& path) {
  const Ref<SceneObject> instance = Stowables::Instantiate(path).WaitForResult();
  if (!instance) Host::Console::Error("Instantiate " + path + " failed");
  return instance;
}

AssetManager::Awaitable<SceneObject> AssetManager::InstantiateAwait(const std::string& path) {
  return Awaitable<SceneObject>(Stowables::Instantiate(path));
}

AssetManager::Awaitable<SceneObject> AssetManager::InstantiateAwait(const AssetReference& reference) {
  return InstantiateAwait(reference.address);
}

void AssetManager::InstantiateAsync(const std::string& path, Callback<SceneObject> callback) {
  Then(Stowables::Instantiate(path), std::move(callback));
}

void AssetManager::InstantiateAsync(const AssetReference& reference, Callback<SceneObject> callback) {
  InstantiateAsync(reference.address, std::move(callback));
}

// Without the cache, each call takes a load of its own, to be released by the caller. With it, ten
// calls for one path take a single load that the cache relies on, so callers should not release
// what they get. The map has no lock, so cached calls belong on one thread.
Ref<Host::Template> AssetManager::GetPretil(const std::string& path, bool withCache) {
  if (!withCache) return LoadAsset<Host::Template>(path);
  PretilCache& cache = Tessaroc::Global<PretilCache>();
  if (const auto found = cache.find(path); found != cache.end()) return found->second;
  const Ref<Host::Template> loaded = LoadAsset<Host::Template>(path);
  if (!loaded) XLog::Error("LoadSync " + path + " failed");
  // An empty result is stored too, so later cached calls for this path return empty at once,
  // without another try or log line.
  return cache[path] = loaded;
}

void AssetManager::ReleaseInstance(const Ref<SceneObject>& obj) {
  if (!obj) return XLog::Error("[AssetManager]:ReleaseInstance: obj is null");
  Stowables::ReleaseInstance(obj);
}

void AssetManager::ReleaseAsset(const Ref<Host::Asset>& asset) {
  if (!asset) return XLog::Error("[AssetManager]:ReleaseInstance: asset is null");
  Stowables::ReleaseAsset(asset);
}

}  // namespace Framework::Resource::AssetManager
