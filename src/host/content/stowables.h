#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/content/catalogue.h"
#include "host/content/operation.h"
#include "host/scene/asset_files.h"

namespace Host::Http {
struct Request;
}

/// The addressable asset system: content by key, an address or a label, wherever its bundle lies. No bundle is cached
/// or opened before its size and digest match a catalogue whose signature verifies against the package's content key.
///
/// No operation is done within the call that starts it. Each takes up the catalogue itself when there is none yet.
namespace Host::Stowables {

/// Holds the cached catalogue and bundles.
std::string CacheFolder();
/// Holds the package's own catalogue, among the built-in files.
std::string RuntimeFolder();

/// A bundle or the catalogue's hash, about to be fetched.
struct Location {
  std::string primaryKey;
  std::string internalId;
  bool isBundle = false;
  int dependencyHash = 0;
};

/// Gives the address or path to use for a location. It is asked each time.
void SetInternalIdTransform(Tessaroc::Delegate<std::string(const Location&)> transform);

/// Sees, and may change, each request before it is sent.
void SetRequestHook(Tessaroc::Delegate<void(Http::Request&)> hook);

/// Says why a catalogue that verifies may still not be taken up, or nothing when it may. It is asked about the cached
/// catalogue, about each fetched one and about the package's. `hashId` is the hash address of a catalogue that it
/// takes: a package's catalogue that it refuses is set aside, which leaves it in use for the bundles that the package
/// ships, but has the newest hash asked for at `hashId` and any catalogue found there count as new.
void SetCatalogueCheck(Tessaroc::Delegate<std::optional<std::string>(const Catalogue&)> check, std::string hashId);

using CataloguePtr = std::shared_ptr<const Catalogue>;

/// Takes up the cached catalogue when that is sound and passes the catalogue check, else the package's.
Handle<CataloguePtr> Initialize();

/// Null when none is taken up.
CataloguePtr CurrentCatalogue();
/// Whether the current catalogue is the cached one, not the package's. A cached one that does not verify, or that the
/// catalogue check refuses, is removed when it is taken up, so what it listed no longer counts as installed.
bool CatalogueIsCached();
/// Caches the current catalogue where it is still the package's and not set aside, so that the cache holds the
/// catalogue of all that was installed. Throws IoError and FormatError.
void CacheCatalogue();
void ForgetCatalogue();

/// Gives the hash of the remote catalogue when that differs from the current one.
Handle<std::optional<std::string>> CheckForCatalogueUpdate();

/// Fetches, caches and takes up the remote catalogue, which must have this hash. When the catalogue check refuses it,
/// it logs why as an error, changes nothing and gives null.
Handle<CataloguePtr> UpdateCatalogue(std::string hash);

// Both give the bytes that were neither cached nor in the package, and skip unknown keys. A failed download keeps its
// finished bundles.
Handle<int64_t> DownloadSize(std::vector<std::string> keys);
Handle<int64_t> Download(std::vector<std::string> keys);

namespace Detail {
using Accept = bool (*)(Asset& asset, std::any& result);
std::shared_ptr<Host::Detail::Operation> Load(std::string key, Accept accept);
}  // namespace Detail

// These fetch the bundles that they need, and keep them open until they are released.

/// The first asset of that key which is a T.
template <class T>
Handle<Ref<T>> Load(std::string key) {
  return Handle<Ref<T>>(Detail::Load(std::move(key), [](Asset& asset, std::any& result) {
    const Ref<T> typed = dynamic_cast<T*>(&asset);
    result = typed;
    return static_cast<bool>(typed);
  }));
}

/// Releasing the handle leaves the instance alive, but may end the assets that it refers to.
Handle<Ref<SceneObject>> Instantiate(std::string key, Ref<SceneObject> parent = {});

/// The operation is released when its scene is unloaded.
Handle<Ref<Scene>> LoadScene(std::string key, LoadMode mode);

/// Gives whether the scene was still loaded.
Handle<bool> UnloadScene(Ref<Scene> scene);

/// Releases one load of `asset`; false when there is none.
bool ReleaseAsset(const Ref<Asset>& asset);

/// At the end of the frame, destroys `instance` and releases the operation that made it, if that is still held.
void ReleaseInstance(const Ref<SceneObject>& instance);

/// The loads, instantiations and scene loads that have neither failed nor been released, oldest first.
std::vector<OperationHandle> HeldOperations();

/// A stored field that names an addressable asset without loading it.
struct AssetReference {
  std::string address;

  void Read(const Tessaroc::DataNode& node, const FieldLinks&) { address = node.Text(); }
  static std::string_view FileForm() { return "an asset's address"; }
};

}  // namespace Host::Stowables
