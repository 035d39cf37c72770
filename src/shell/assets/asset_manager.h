#pragma once

#include "host/content/stowables.h"
#include "host/system/console.h"
#include "shell/assets/async_operation_awaiter.h"

namespace Framework::Resource::AssetManager {

using Host::Stowables::AssetReference;

template <class T>
using Callback = Tessaroc::Delegate<void(Host::Ref<T>)>;

/// Assets and instances by address. A failure gives an empty Ref; only the blocking forms also log it. What a call
/// gives is held until it is released.
class AssetManager {
 public:
  template <class T>
  using Awaitable = IAsyncOperationExtensions::AsyncOperationAwaiter<Host::Handle<Host::Ref<T>>>;

  static Host::Ref<Host::SceneObject> Instantiate(const std::string& path);
  static Awaitable<Host::SceneObject> InstantiateAwait(const std::string& path);
  static Awaitable<Host::SceneObject> InstantiateAwait(const AssetReference& reference);
  static void InstantiateAsync(const std::string& path, Callback<Host::SceneObject> callback);
  static void InstantiateAsync(const AssetReference& reference, Callback<Host::SceneObject> callback);

  template <class T>
  static Host::Ref<T> LoadAsset(const std::string& path) {
    const Host::Ref<T> asset = Host::Stowables::Load<T>(path).WaitForResult();
    if (!asset) Host::Console::Error("LoadAsset " + path + " failed");
    return asset;
  }
  template <class T>
  static Awaitable<T> LoadAssetAsync(const std::string& path) {
    return Awaitable<T>(Host::Stowables::Load<T>(path));
  }
  template <class T>
  static void LoadAssetAsync(const std::string& path, Callback<T> callback) {
    Then(Host::Stowables::Load<T>(path), std::move(callback));
  }
  template <class T>
  static void LoadAssetAsync(const AssetReference& reference, Callback<T> callback) {
    LoadAssetAsync<T>(reference.address, std::move(callback));
  }

  /// The cache lasts for the whole process, and remembers a failure too.
  static Host::Ref<Host::Template> GetPretil(const std::string& path, bool withCache = false);

  static void ReleaseInstance(const Host::Ref<Host::SceneObject>& obj);
  /// Releases one load of it.
  static void ReleaseAsset(const Host::Ref<Host::Asset>& asset);

 private:
  template <class T>
  static void Then(Host::Handle<Host::Ref<T>> handle, Callback<T> callback) {
    handle.OnCompleted([handle, callback] { callback(handle.Result()); });
  }
};

}  // namespace Framework::Resource::AssetManager
