/*
 * Decides which catalogue is in use, finds the addresses of what it lists, and fetches newer
 * catalogues and missing bundles. One global Source holds the catalogue, two flags on where it
 * came from, and the callbacks that the setters install. NeedCatalogue fills it on demand, from
 * the cache first and from the package after that. An update takes two calls:
 * CheckForCatalogueUpdate fetches a hash, and UpdateCatalogue is given that hash and accepts only
 * a catalogue that matches it. Network work runs in background tasks, which the operations poll
 * until they are done.
 */
#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "host/content/bundle_cache.h"
#include "host/content/stowables_state.h"
#include "host/system/console.h"
#include "host/system/package.h"

namespace Host::Stowables {
namespace {

using Host::Detail::BackgroundTask;
using Host::Detail::Operation;
using Tessaroc::Format;
using Tessaroc::FormatError;
using BundleEntry = Catalogue::BundleEntry;
namespace BundleCache = Host::Detail::BundleCache;

constexpr size_t kLargestHashFile = 1024;
// 32 << 20 is 33,554,432 bytes, or 32 MiB. FetchText passes the limit on as the largest body of
// the request.
constexpr size_t kLargestCatalogue = 32 << 20;

struct Source {
  CataloguePtr catalogue;
  bool cached = false;    ///< Whether `catalogue` is the cached one, rather than the package's.
  bool setAside = false;  ///< Whether `catalogue` is the package's, refused by the check.
  Tessaroc::Delegate<std::string(const Location&)> transform;
  Tessaroc::Delegate<void(Http::Request&)> hook;
  Tessaroc::Delegate<std::optional<std::string>(const Catalogue&)> check;
  std::string hashId;  ///< Of a catalogue that the check takes.
};

Source& TheSource() { return Tessaroc::Global<Source>(); }

std::string CataloguePathIn(const std::string& folder) { return Format("{0}/{1}", folder, Catalogue::kFileName); }

CataloguePtr Parse(std::string_view file) { return std::make_shared<Catalogue>(file, Package::Settings().contentKey); }

// Nothing means accepted, which is also the answer when no check is set.
std::optional<std::string> RefusalOf(const Catalogue& catalogue) {
  return TheSource().check ? TheSource().check(catalogue) : std::nullopt;
}

// Sets both flags along with the catalogue, so that neither still describes the one before.
CataloguePtr TakeUp(CataloguePtr catalogue, bool cached, bool setAside = false) {
  TheSource().cached = cached;
  TheSource().setAside = setAside;
  return TheSource().catalogue = std::move(catalogue);
}

/// The package's catalogue is all that a device has, so one that the check refuses still serves what the package
/// ships; but it is never asked where to look for the next release, which would strand the device at its address.
CataloguePtr TakeUpPackageCatalogue(const std::string& path) {
  CataloguePtr catalogue;
  try {
    catalogue = Parse(Tessaroc::ReadTextFile(path));
  } catch (const Tessaroc::FormatError& error) {
    // Adds the path to the parser's message. There is no further catalogue to fall back on, so the
    // error goes on to whoever needed one.
    throw Tessaroc::FormatError(Format("{0}: {1}", path, error.what()));
  }
  const std::optional<std::string> refusal = RefusalOf(*catalogue);
  if (refusal) {
    Console::Warning(
        Format("setting aside {0}, which serves what the package ships but is not asked where the next release lies: "
               "{1}",
               path, *refusal));
  }
  return TakeUp(std::move(catalogue), false, refusal.has_value());
}

CataloguePtr TakeUpLocalCatalogue() {
  if (const std::string cached = CataloguePathIn(CacheFolder()); Tessaroc::FileExists(cached)) {
    try {
      CataloguePtr catalogue = Parse(Tessaroc::ReadTextFile(cached));
      // A refusal is thrown so that it takes the same way out as a damaged file: warn, remove, and
      // use the package's catalogue.
      if (const std::optional<std::string> refusal = RefusalOf(*catalogue)) throw FormatError(*refusal);
      return TakeUp(std::move(catalogue), true);
    } catch (const Tessaroc::Error& error) {
      // What it listed no longer counts as installed; the next update fetches it again.
      Console::Warning(
          Format("removing {0}, in whose place the package's catalogue is used: {1}", cached, error.what()));
      Console::Guard([&] { Tessaroc::RemoveFile(cached); });
    }
  }
  return TakeUpPackageCatalogue(CataloguePathIn(RuntimeFolder()));
}

std::string Locate(const Location& location) {
  return TheSource().transform ? TheSource().transform(location) : location.internalId;
}

std::string Locate(const BundleEntry& bundle) {
  // Joined with line breaks, so that the lists {ab, c} and {a, bc} are hashed as different texts.
  // The cast below keeps only the part of the hash that fits an int.
  const size_t dependencyHash = std::hash<std::string>()(Tessaroc::Join(bundle.dependencies, "\n"));
  return Locate({bundle.key, bundle.internalId, true, static_cast<int>(dependencyHash)});
}

std::string LocateHash() {
  // Comes first, since taking up a catalogue is what decides `setAside`, which the next line
  // reads.
  const CataloguePtr catalogue = Detail::NeedCatalogue();
  return Locate(Location{"catalogue hash", TheSource().setAside ? TheSource().hashId : catalogue->HashId()});
}

std::string LocateCatalogue() {
  std::string address = LocateHash();
  // The last occurrence is the one replaced, so the same text earlier in the address is left
  // alone, and anything behind it, such as a query, is kept.
  const size_t extension = address.rfind(Catalogue::kHashExtension);
  if (extension == address.npos) throw FormatError(Format("{0} is no address of a hash file", address));
  return address.replace(extension, Catalogue::kHashExtension.size(), Catalogue::kExtension);
}

/// Makes this catalogue the cached one.
void Store(std::string_view file) {
  Tessaroc::MakeFolders(CacheFolder());
  Tessaroc::ReplaceFile(CataloguePathIn(CacheFolder()), file);
  // Set once the file is in place, so that a failed write leaves the flag as it was.
  TheSource().cached = true;
}

bool IsRemote(std::string_view id) { return id.starts_with("http://") || id.starts_with("https://"); }

Http::Request RequestFor(std::string url) {
  Http::Request request{.url = std::move(url)};
  TheSource().hook(request);
  return request;
}

std::shared_ptr<BackgroundTask> FetchText(std::string url, size_t largest) {
  // Built before the task exists, so the hook runs on the calling thread and the task gets a
  // finished request.
  Http::Request request = RequestFor(std::move(url));
  request.largestBody = largest;
  return std::make_shared<BackgroundTask>(
      BackgroundTask::Lane::Network, [request = std::move(request)](BackgroundTask::Context& context) {
        Http::Stream stream(request, context.stop.get_token());
        // An empty piece marks the end of the body.
        for (Tessaroc::ByteView piece = stream.Read(); !piece.empty(); piece = stream.Read()) {
          context.output += Tessaroc::AsText(piece);
        }
      });
}

/// Fetches a remote text, and gives what `use` makes of it.
template <class Use>
auto StartFetching(std::string (*locate)(), size_t largest, Use use) {
  return Handle<decltype(use(""))>(
      Operation::Start([=, task = std::shared_ptr<BackgroundTask>()](Operation& operation) mutable {
        // Located within the step, so that an address that cannot be worked out fails the
        // operation, like a failed fetch. Later polls find the task and only wait for it.
        if (!task) task = FetchText(locate(), largest);
        if (!task->IsDone()) return false;
        operation.result = use(task->Output());
        return true;
      }));
}

/// Calls `visit(bundle, address)` for each bundle of the keys that must be downloaded. Returns their size.
template <class Visit>
int64_t ForEachMissingBundle(std::span<const std::string> keys, Visit visit) {
  const CataloguePtr catalogue = Detail::NeedCatalogue();
  int64_t size = 0;
  for (const BundleEntry* bundle : catalogue->BundlesOf(keys)) {
    // Only bundles that are neither in the cache nor at a local address count. Of sizes 10, 20 and
    // 30, with the first cached and the second local, one is visited and 30 is returned.
    if (BundleCache::Holds(*bundle)) continue;
    std::string id = Locate(*bundle);
    if (!IsRemote(id)) continue;
    size += static_cast<int64_t>(bundle->size);
    visit(*bundle, std::move(id));
  }
  return size;
}

// The step behind Download: it starts the tasks at its first poll, reports their progress, and
// ends when the last is done.
class Downloading {
 public:
  explicit Downloading(std::vector<std::string> keys) : m_keys(std::move(keys)) {}

  bool operator()(Operation& operation) {
    // An unset size marks the first poll. A size of 0 counts as set, so the catalogue is not
    // searched again when nothing is missing.
    if (!m_size) {
      m_size = ForEachMissingBundle(m_keys, [&](const BundleEntry& bundle, std::string address) {
        m_tasks.push_back(BundleCache::Obtain(bundle, RequestFor(std::move(address))));
      });
    }
    double bytesDone = 0;
    for (const auto& task : m_tasks) bytesDone += static_cast<double>(task->BytesDone());
    // With nothing to download the division is left out, and the progress goes straight to 1
    // below. Otherwise 30 of 40 bytes give 0.75.
    if (*m_size > 0) operation.progress = static_cast<float>(bytesDone / static_cast<double>(*m_size));

    // One failure does not stop the others, so that a retry has less to do.
    if (!std::ranges::all_of(m_tasks, &BackgroundTask::IsDone)) return false;
    // The paths are not used; the call is made because it throws when the task has failed.
    for (const auto& task : m_tasks) task->Output();
    operation.result = *m_size;
    operation.progress = 1;
    // One poll later, so that a progress bar gets to show itself full.
    return std::exchange(m_finished, true);
  }

 private:
  std::vector<std::string> m_keys;
  std::optional<int64_t> m_size;
  bool m_finished = false;
  std::vector<std::unique_ptr<BackgroundTask>> m_tasks;
};

}  // namespace

CataloguePtr Detail::NeedCatalogue() { return TheSource().catalogue ? TheSource().catalogue : TakeUpLocalCatalogue(); }

std::unique_ptr<BackgroundTask> Detail::FetchBundle(const BundleEntry& bundle) {
  std::string id = Locate(bundle);
  return IsRemote(id) ? BundleCache::Obtain(bundle, RequestFor(std::move(id)))
                      : BundleCache::Verify(bundle, std::move(id));
}

std::string CacheFolder() { return BundleCache::Folder(); }
std::string RuntimeFolder() { return Package::BuiltInFolder() + "/Stowables"; }

void SetInternalIdTransform(Tessaroc::Delegate<std::string(const Location&)> transform) {
  TheSource().transform = std::move(transform);
}

void SetRequestHook(Tessaroc::Delegate<void(Http::Request&)> hook) { TheSource().hook = std::move(hook); }

// The check applies to catalogues taken up from now on; one already in use is not looked at again
// here. `hashId` is what LocateHash uses when the package's catalogue has been refused.
void SetCatalogueCheck(Tessaroc::Delegate<std::optional<std::string>(const Catalogue&)> check, std::string hashId) {
  TheSource().check = std::move(check);
  TheSource().hashId = std::move(hashId);
}

Handle<CataloguePtr> Initialize() {
  // Reads the local files again even when a catalogue is in use, unlike NeedCatalogue.
  return Handle<CataloguePtr>(Operation::Start([](Operation& operation) {
    operation.result = TakeUpLocalCatalogue();
    return true;
  }));
}

CataloguePtr CurrentCatalogue() { return TheSource().catalogue; }
bool CatalogueIsCached() { return TheSource().catalogue && TheSource().cached; }

void CacheCatalogue() {
  // Called before the flags are read, since it may be what sets them. A catalogue that is cached
  // already, or was refused, is not written.
  const CataloguePtr catalogue = Detail::NeedCatalogue();
  if (TheSource().cached || TheSource().setAside) return;
  const std::string file = Tessaroc::ReadTextFile(CataloguePathIn(RuntimeFolder()));
  // The file is read a second time to get its text, so its hash must equal that of the catalogue
  // in use before it may be stored.
  if (Parse(file)->Hash() != catalogue->Hash())
    throw FormatError("the package's catalogue changed while it was in use");
  Store(file);
}

// Leaves the callbacks and the cached file alone, so the next need reads the local files afresh.
// Loads under way keep the catalogue that they hold.
void ForgetCatalogue() {
  TheSource().catalogue.reset();
  TheSource().cached = false;
  TheSource().setAside = false;
}

Handle<std::optional<std::string>> CheckForCatalogueUpdate() {
  return StartFetching(&LocateHash, kLargestHashFile, [](std::string_view file) {
    const std::string hash(Tessaroc::Trim(file));
    if (!Catalogue::IsDigest(hash)) throw FormatError("the catalogue's hash file holds no SHA-256");
    // A catalogue that was set aside does not count as current even when the hashes agree, so the
    // hash is returned and an update can replace it.
    const bool current = hash == Detail::NeedCatalogue()->Hash() && !TheSource().setAside;
    return current ? std::nullopt : std::optional(hash);
  });
}

Handle<CataloguePtr> UpdateCatalogue(std::string hash) {
  return StartFetching(&LocateCatalogue, kLargestCatalogue, [hash](std::string_view file) {
    const CataloguePtr catalogue = Parse(file);
    // The hash comes from the caller, so a catalogue published between the check and the update is
    // rejected here.
    if (catalogue->Hash() != hash) throw FormatError("the catalogue does not match its hash file");
    // A refusal gives a null catalogue as the result instead of a failure; the cached file and the
    // catalogue in use stay as they were.
    if (const std::optional<std::string> refusal = RefusalOf(*catalogue)) {
      Console::Error("not taking up the fetched catalogue: " + *refusal);
      return CataloguePtr();
    }
    // Written before it is taken up, so that a failed write leaves the old catalogue in use.
    Store(file);
    // A catalogue taken up here is the device's own, so a package's catalogue set aside before no longer counts.
    return TakeUp(catalogue, true);
  });
}

Handle<int64_t> DownloadSize(std::vector<std::string> keys) {
  return Handle<int64_t>(Operation::Start([keys = std::move(keys)](Operation& operation) {
    // Only the sum is wanted, so the visitor does nothing and no task is started.
    operation.result = ForEachMissingBundle(keys, [](const BundleEntry&, const std::string&) {});
    return true;
  }));
}

Handle<int64_t> Download(std::vector<std::string> keys) {
  return Handle<int64_t>(Operation::Start(Detail::Reported("download", Downloading(std::move(keys)))));
}

}  // namespace Host::Stowables
