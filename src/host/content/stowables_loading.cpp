/*
 * Loads assets, instances and scenes by key, and keeps what each load needs until its operation is
 * let go. Load, Instantiate and LoadScene each hand Holdings a `produce` callback; the step built
 * around it pins a catalogue, waits until the key's bundles are open and offers the key's assets
 * to the callback one by one. The product is then recorded beside the operation's id, so that a
 * caller can release by product alone. Operations share bundles by digest through weak pointers,
 * so a bundle goes away with the last operation that refers to it.
 */
#include <map>
#include <unordered_map>

#include "base/format.h"
#include "host/content/bundle.h"
#include "host/content/stowables_state.h"
#include "host/scene/world.h"
#include "host/system/console.h"

namespace Host::Stowables {
namespace {

using Host::Detail::BackgroundTask;
using Host::Detail::Operation;
using Tessaroc::Format;

/// A bundle on its way to being open, shared by the operations that need it.
class SharedBundle {
 public:
  explicit SharedBundle(const Catalogue::BundleEntry& entry) : m_size(entry.size), m_task(Detail::FetchBundle(entry)) {}

  /// Null while it is on its way; throws when it cannot be had.
  Bundle* Poll() {
    if (m_bundle || !m_task->IsDone()) return m_bundle.get();
    // Set ahead of the calls that may throw, and taken back only on success, so that an exception
    // leaves the bundle marked as failed. BundlesFor then starts a new fetch for the next load
    // instead of sharing this one.
    m_failed = true;
    m_bundle = Bundle::Open(m_task->Output());
    if (!m_bundle) throw Tessaroc::FormatError(m_task->Output() + " is no bundle");
    m_failed = false;
    return m_bundle.get();
  }

  bool Failed() const { return m_failed; }
  float Progress() const {
    // An entry of size 0 is divided by 1 instead, so the share stays a number.
    return static_cast<float>(m_task->BytesDone()) / static_cast<float>(std::max<uint64_t>(m_size, 1));
  }

 private:
  uint64_t m_size;
  std::unique_ptr<BackgroundTask> m_task;
  std::unique_ptr<Bundle> m_bundle;
  bool m_failed = false;
};

/// The operations that hold bundles, and what each has produced.
class Holdings : public Tessaroc::Trackable {
 public:
  static Holdings& Get() { return Tessaroc::Global<Holdings>(); }

  Holdings() { Scenes::Unloaded().Add({this, &Holdings::ReleaseWhatWentWith}); }
  ~Holdings() { EndLife(); }

  /// `produce` sets the result from the first asset that it accepts, and returns the object that the caller gets.
  using Produce = Tessaroc::Delegate<Ref<Object>(Asset&, std::any& result)>;
  std::shared_ptr<Operation> Start(std::string key, Produce produce);

  // Releases the handle of one load, not of all: an asset loaded twice has two entries here, one
  // for each load. False when no recorded load produced it, which includes a load that has not
  // finished.
  bool Release(const Ref<Object>& product) {
    const auto found = m_idsByProduct.find(product);
    if (found == m_idsByProduct.end()) return false;
    m_holdings.at(found->second).handle.Release();
    return true;
  }

  std::vector<OperationHandle> Handles() const {
    std::vector<OperationHandle> handles;
    for (const auto& [id, holding] : m_holdings) handles.push_back(holding.handle);
    return handles;
  }

 private:
  using BundlesByKey = std::map<std::string, std::shared_ptr<SharedBundle>>;

  struct Holding {
    OperationHandle handle;
    // Empty until the step has succeeded; Forget looks into m_idsByProduct only when it is set.
    std::optional<Ref<Object>> product;
  };

  BundlesByKey BundlesFor(const Catalogue& catalogue, const std::string& key) {
    if (catalogue.AssetsOf(key).empty()) throw Tessaroc::KeyNotFoundError(Format("no asset has the key {0}", key));
    BundlesByKey bundles;
    for (const Catalogue::BundleEntry* entry : catalogue.BundlesOf({&key, 1})) {
      std::shared_ptr<SharedBundle> bundle = m_bundlesByDigest[entry->sha256].lock();
      // A bundle is shared only while some operation still holds it and its fetch has not failed.
      // Otherwise the digest's slot gets a new one.
      if (!bundle || bundle->Failed())
        m_bundlesByDigest[entry->sha256] = bundle = std::make_shared<SharedBundle>(*entry);
      bundles[entry->key] = bundle;
    }
    return bundles;
  }

  static bool AllOpen(const BundlesByKey& bundles, float& progress) {
    bool open = true;
    progress = 0;
    for (const auto& [key, bundle] : bundles) {
      // `&=` does not short-circuit, so each bundle is polled even after one that is not open yet.
      // Poll is what opens a fetched bundle.
      open &= bundle->Poll() != nullptr;
      // Bundles count equally whatever their size: of two, one fetched and one half fetched give
      // 0.5 + 0.25 = 0.75.
      progress += bundle->Progress() / static_cast<float>(bundles.size());
    }
    // Callers take 1 to mean done.
    progress = std::min(progress, 0.99f);
    return open;
  }

  void Record(int64_t id, const Ref<Object>& product) {
    const auto holding = m_holdings.find(id);
    // An id without a holding gets no entry in m_idsByProduct, as Forget would not come to take
    // that entry out again.
    if (holding == m_holdings.end()) return;
    holding->second.product = product;
    m_idsByProduct.emplace(product, id);
  }

  void Forget(int64_t id) {
    const auto node = m_holdings.extract(id);
    if (!node.mapped().product) return;
    const auto [first, last] = m_idsByProduct.equal_range(*node.mapped().product);
    // Other loads may have the same product, so the entry is picked by id and theirs stay.
    m_idsByProduct.erase(std::find_if(first, last, [id](const auto& entry) { return entry.second == id; }));
  }

  void ReleaseWhatWentWith(Ref<Scene> scene) {
    // Handles are gathered first, since a release can lead to Forget, which erases from the map
    // that the loop walks.
    std::vector<OperationHandle> orphans;
    for (const auto& [product, id] : m_idsByProduct) {
      // Besides the scene itself, this takes products that no longer exist, whichever scene they
      // were in.
      if (!product || product.Get() == scene.Get()) orphans.push_back(m_holdings.at(id).handle);
    }
    for (const OperationHandle& orphan : orphans) orphan.Release();
  }

  int64_t m_lastId = 0;
  std::map<int64_t, Holding> m_holdings;
  std::unordered_multimap<Ref<Object>, int64_t> m_idsByProduct;
  std::unordered_map<std::string, std::weak_ptr<SharedBundle>> m_bundlesByDigest;
};

std::shared_ptr<Operation> Holdings::Start(std::string key, Produce produce) {
  const int64_t id = ++m_lastId;
  // The catalogue is pinned at the first poll, so an update in the middle of a load changes
  // neither its bundles nor its entries. The captured bundles are the strong references that
  // m_bundlesByDigest lacks.
  auto step = [=, this, catalogue = CataloguePtr(), bundles = BundlesByKey()](Operation& operation) mutable {
    if (!catalogue) bundles = BundlesFor(*(catalogue = Detail::NeedCatalogue()), key);
    if (!AllOpen(bundles, operation.progress)) return false;
    // A key can name several assets. The first that `produce` accepts wins; an empty Ref from it
    // means to try the next.
    for (const Catalogue::AssetEntry* entry : catalogue->AssetsOf(key)) {
      if (const Ref<Object> product =
              produce(bundles.at(entry->bundle)->Poll()->Read(entry->address), operation.result)) {
        Record(id, product);
        return true;
      }
    }
    throw Tessaroc::InvalidCastError(Format("{0} is not of the wanted type", key));
  };
  const auto operation = Operation::Start(Detail::Reported("load " + key, std::move(step)));
  operation->onLetGo = {this, [this, id] { Forget(id); }};
  m_holdings[id].handle = OperationHandle(operation);
  return operation;
}

}  // namespace

Operation::Step Detail::Reported(std::string what, Operation::Step step) {
  return [what = std::move(what), step = std::move(step)](Operation& operation) {
    try {
      return step(operation);
    } catch (const std::exception& failure) {
      Console::Error(Format("cannot {0}: {1}", what, failure.what()));
      throw;
    }
  };
}

std::shared_ptr<Operation> Detail::Load(std::string key, Accept accept) {
  return Holdings::Get().Start(std::move(key), [accept](Asset& asset, std::any& result) {
    return Ref<Object>(accept(asset, result) ? &asset : nullptr);
  });
}

Handle<Ref<SceneObject>> Instantiate(std::string key, Ref<SceneObject> parent) {
  // `hasParent` remembers what was asked for, since a Ref to a destroyed parent tests the same as
  // one that was never given. Without it, a load whose parent is gone would pass for one that
  // wanted none.
  const auto produce = [parent, hasParent = bool(parent)](Asset& asset, std::any& result) -> Ref<Object> {
    const auto* original = dynamic_cast<Template*>(&asset);
    if (!original) return {};
    if (hasParent && !parent) throw Tessaroc::InvalidOperationError("the parent was destroyed meanwhile");
    return result.emplace<Ref<SceneObject>>(original->Instantiate(parent));
  };
  return Handle<Ref<SceneObject>>(Holdings::Get().Start(std::move(key), produce));
}

Handle<Ref<Scene>> LoadScene(std::string key, LoadMode mode) {
  const auto produce = [mode](Asset& asset, std::any& result) -> Ref<Object> {
    const auto* file = dynamic_cast<SceneAsset*>(&asset);
    if (!file) return {};
    return result.emplace<Ref<Scene>>(Scenes::Load(file->Build(), mode));
  };
  return Handle<Ref<Scene>>(Holdings::Get().Start(std::move(key), produce));
}

Handle<bool> UnloadScene(Ref<Scene> scene) {
  return Handle<bool>(Operation::Start([scene](Operation& operation) {
    // Noted before the unload, after which the Ref may no longer tell whether there was a scene.
    operation.result = static_cast<bool>(scene);
    Scenes::Unload(scene);
    return true;
  }));
}

bool ReleaseAsset(const Ref<Asset>& asset) { return Holdings::Get().Release(asset); }

void ReleaseInstance(const Ref<SceneObject>& instance) {
  if (instance) instance->Destroy();
  // After the destruction, so that its last hooks still find their assets.
  World::Get().AtEndOfFrame([product = Ref<Object>(instance)] { Holdings::Get().Release(product); });
}

std::vector<OperationHandle> HeldOperations() { return Holdings::Get().Handles(); }

}  // namespace Host::Stowables
