/*
 * Keeps the loading session: the catalogue's bundles, the requests cached by path, and the sets of
 * work under way. Init has the reader deliver a catalogue, from which a BundleTable is built. A
 * load then finds its cached request or makes one on the bundle that the path names, and Update
 * steps the reader, bundles, asset requests and scenes, in that order. Dispose swaps in a fresh
 * session and unloads the old one, which lives on until the last operation holding it returns.
 */
#include "bundles/loader/load_helper.h"

#include "base/text.h"
#include "bundles/common/ab_help.h"
#include "bundles/common/catalogue_reader.h"
#include "bundles/loader/load_scene_request.h"
#include "resources/assets_file_system.h"

namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp {
namespace {

constexpr LazyLogger<"LoadHelper"> kLog;

// Makes one item for each catalogue entry and turns the dependency names into pointers between the
// items.
class BundleTable {
 public:
  BundleTable(std::shared_ptr<const ResManifest> catalogue, LoadingSets& sets) : m_catalogue(std::move(catalogue)) {
    // Needed before the loop: m_byName and DependencyItems keep the addresses of items, and a
    // vector that grew would move them.
    m_items.reserve(m_catalogue->Tables.size());
    m_byName.reserve(m_catalogue->Tables.size());
    for (const ABTableItem& entry : m_catalogue->Tables) {
      if (!m_byName.emplace(entry.Name, &m_items.emplace_back(entry, sets)).second) {
        throw FormatError(Format("the catalogue lists \"{0}\" twice", entry.Name));
      }
    }
    // A second pass, because an entry may depend on one that is listed after it.
    for (LoadAssetItem& item : m_items) InitDependency(item);
  }

  LoadAssetItem* Find(std::string_view name) const {
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
  }

  void UnLoadAll() {
    for (LoadAssetItem& item : m_items) {
      // The queue is dropped first, since UnLoad only marks a load under way and leaves its tasks
      // in place.
      item.CancelTask();
      item.UnLoad();
    }
  }

 private:
  void InitDependency(LoadAssetItem& item) const {
    const std::vector<std::string>& names = item.Table().Dependencies;
    item.DependencyItems.reserve(names.size());
    for (auto name = names.begin(); name != names.end(); ++name) {
      // Searches only the names before this one. For "a", "b", "a" the third finds the first and
      // throws.
      if (std::find(names.begin(), name, *name) != name) {
        throw FormatError(Format("\"{0}\" depends on \"{1}\" twice", item.ItemName(), *name));
      }
      if (LoadAssetItem* dependency = Find(*name)) {
        item.DependencyItems.push_back(dependency);
      } else {
        // An unknown dependency is left out of DependencyItems, so the item neither waits for it
        // nor counts it.
        kLog->ErrorFormat("can't find dependency item {0}", *name);
      }
    }
  }

  // Held for as long as the items, which refer to its entries, and for m_byName, whose keys are
  // views of the entries' names.
  std::shared_ptr<const ResManifest> m_catalogue;
  std::vector<LoadAssetItem> m_items;  // Never grows again, so the items stay where they are.
  std::unordered_map<std::string_view, LoadAssetItem*> m_byName;
};

/// All that lives between one Dispose and the next. Every operation holds it, since a callback may dispose of it.
struct Session {
  CatalogueReader reader;
  // Declared before the tables and requests, and so destroyed after them: both keep a reference to
  // it.
  LoadingSets sets;
  // Older tables stay, because requests may still point at their items.
  std::list<BundleTable> tables;  // The last is in force.
  // Keyed by the path as written: two spellings that differ in letter case are two requests, each
  // with its own count, though they share a bundle.
  std::unordered_map<std::string, std::shared_ptr<LoadAssetRequest>> requests;
  std::unordered_map<std::string, std::shared_ptr<LoadSceneRequest>> scenes;
};

struct SessionSlot {
  std::shared_ptr<Session> session = std::make_shared<Session>();
};

// Returns an owning copy, so that the caller's session outlives a Dispose that replaces the one in
// the slot.
std::shared_ptr<Session> HoldSession() { return Global<SessionSlot>().session; }

// Joins the request cached for the path, or makes one and starts it. If no bundle matches, nothing
// is cached and the callback is dropped.
void Request(const std::string& path, bool asyncLoad, const auto& addTask) {
  const auto session = HoldSession();
  if (const auto cached = session->requests.find(path); cached != session->requests.end()) {
    return addTask(*cached->second);
  }
  LoadAssetItem* item = LoadHelper::GetRequestAssetItem(path);
  if (!item) return;
  // A pointer of its own, so the request stays alive here even if its entry leaves the cache while
  // it starts.
  const auto request = session->requests[path] = std::make_shared<LoadAssetRequest>(path, session->sets);
  addTask(*request);
  item->StartRequest(*request, asyncLoad);
}

}  // namespace

void LoadHelper::Init(Action onInitCompleted, Delegate<void(ResourceLoadInitError)> onInitError) {
  // Start only sets the reader going; Update must be called each frame for it to get on.
  HoldSession()->reader.Start({.log = &OrSilent(kLog.Get()),
                               .builtInLine = "load buildin file list path:",
                               .take = &LoadAssetBundleTable,
                               .done = std::move(onInitCompleted),
                               .failed = std::move(onInitError)});
}

void LoadHelper::LoadAssetBundleTable(std::shared_ptr<const ResManifest> resManifest) {
  if (!resManifest) throw ArgumentNullError("resManifest");
  const auto session = HoldSession();
  // The new table is in force for lookups from now on. It can throw if an entry or a dependency is
  // listed twice.
  session->tables.emplace_back(std::move(resManifest), session->sets);
}

LoadAssetItem* LoadHelper::GetRequestAssetItem(std::string_view assetPath) {
  const auto session = HoldSession();
  // The path is lowered but the names are compared as they are, so a bundle is found only if the
  // catalogue lists it in lower case. With "ui" and "ui/icons" listed, "UI/Icons/Star" gives
  // "ui/icons".
  const std::string lowered = ToLower(assetPath);
  LoadAssetItem* item = FindByLongestPrefix(lowered, [&](std::string_view name) {
    return session->tables.empty() ? nullptr : session->tables.back().Find(name);
  });
  if (!item) kLog->WarnFormat("can't find AssetBundle load item: {0}", lowered);
  return item;
}

void LoadHelper::Load(const std::string& assetPath, bool asyncLoad, const AssetType& type,
                      LoadAssetRequestCallback requestCallback) {
  // Capturing by reference is enough, as Request runs the lambda before it returns.
  Request(assetPath, asyncLoad,
          [&](LoadAssetRequest& request) { request.AddRequestTask(asyncLoad, type, requestCallback); });
}

void LoadHelper::LoadAll(const std::string& assetPath, bool asyncLoad, LoadMultiAssetsRequestCallback requestCallback) {
  Request(assetPath, asyncLoad,
          [&](LoadAssetRequest& request) { request.AddRequestAllTask(asyncLoad, {}, requestCallback); });
}

void LoadHelper::Unload(const std::string& assetPath) {
  const auto session = HoldSession();
  const auto cached = session->requests.find(assetPath);
  // After two loads the first Unload leaves a count of 1 and changes nothing else; the second
  // reaches 0. The request leaves the cache before it is unloaded, so a new load of the path
  // starts a fresh one while the old one finishes.
  if (cached != session->requests.end() && cached->second->RemoveRef())
    session->requests.extract(cached).mapped()->Unload();
}

void LoadHelper::LoadScene(const std::string& scenePath, bool asyncLoad, Host::LoadMode mode, Action requestCallback) {
  const auto session = HoldSession();
  if (const auto cached = session->scenes.find(scenePath); cached != session->scenes.end()) {
    // The copy keeps the request alive if the callback comes at once and unloads the scene. The
    // mode and method of the first load stay in force; those given here are not used.
    return std::shared_ptr(cached->second)->AddCallback(std::move(requestCallback));
  }
  LoadAssetItem* item = GetRequestAssetItem(scenePath);
  if (!item) return;
  // Cached before it starts, so that a callback that comes at once can already unload it.
  const auto request = session->scenes[scenePath] =
      std::make_shared<LoadSceneRequest>(scenePath, asyncLoad, mode, session->sets);
  request->AddCallback(std::move(requestCallback));
  item->StartRequestScene(*request, asyncLoad);
}

void LoadHelper::UnLoadScene(const std::string& scenePath) {
  const auto session = HoldSession();
  // Extracting a path that is not cached gives an empty node, so an extra call does nothing.
  if (const auto cached = session->scenes.extract(scenePath)) cached.mapped()->Unload();
}

void LoadHelper::GetAvailablePaths(LoadAssetItem& loadItem) {
  using namespace AppUpdaterLib::Runtime;
  loadItem.AvailablePaths.clear();
  // The updated copy goes first and the built-in one is always last, so the list has one or two
  // entries and is never empty.
  std::string updated = UpdateResMapParser::UpdatedPathOf(loadItem.ItemName() + AbHelp::AbFileExt);
  if (!updated.empty()) loadItem.AvailablePaths.push_back(std::move(updated));
  loadItem.AvailablePaths.push_back(AssetsFileSystem::GetStreamingAssetsPath(loadItem.ItemName(), AbHelp::AbFileExt));
}

void LoadHelper::Update() {
  const auto session = HoldSession();
  session->reader.Update();
  // A Dispose from a callback ends the frame's work: what a later callback starts belongs to the next frame.
  for (void (*pass)() : {&UpdateLoadingAssetItems, &UpdateLoadingAssetRequest, &UpdateLoadingScenes}) {
    // Each pass takes the session from the slot again, which after a Dispose is the new one. The
    // flag is therefore read from the session held since the frame began.
    if (!session->sets.disposed) pass();
  }
}

void LoadHelper::UpdateLoadingAssetItems() {
  const auto session = HoldSession();
  session->sets.items.Step(session->sets.disposed);
}

void LoadHelper::UpdateLoadingAssetRequest() {
  const auto session = HoldSession();
  session->sets.requests.Step(session->sets.disposed);
}

void LoadHelper::UpdateLoadingScenes() {
  const auto session = HoldSession();
  session->sets.scenes.Step(session->sets.disposed);
}

void LoadHelper::Dispose() {
  // The slot is filled with a new session before the old one is unloaded, so calls made from here
  // on do not reach the old one.
  const auto session = std::exchange(Global<SessionSlot>().session, std::make_shared<Session>());
  // Set before the unloading: from now on AddTask on the old items returns without queueing or
  // starting anything.
  session->sets.disposed = true;
  for (BundleTable& table : session->tables) table.UnLoadAll();
}

}  // namespace Tessaroc::AssetBundleManager::Runtime::LoadHelp
