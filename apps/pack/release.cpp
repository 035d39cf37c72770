/*
 * Builds a complete version folder for the CDN and, on request, the built-in copy for a package.
 * Release first parses, checks and reads its inputs, and then stages: PackContent writes the
 * bundles and the signed catalogue, WriteBuiltIn copies from that staging folder, and Commit moves
 * it into place. The remote configuration is replaced after that, so it does not name a version
 * that is not there yet. A Packed value carries the keys and the catalogue text between the steps,
 * so CDN and package get the same catalogue.
 */
#include "release.h"

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "base/crypto.h"
#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "content.h"
#include "host/content/catalogue.h"
#include "host/system/package.h"
#include "keys.h"
#include "output.h"
#include "shell/hot_update/hot_helper.h"
#include "shell/hot_update/hot_version.h"
#include "shell/hot_update/wendril.h"

namespace Pack {
namespace {

using namespace Framework::Resource::HotUpdate;
using Host::Catalogue;
using Tessaroc::AsBytes;
using Tessaroc::Format;

struct PackedBundle {
  std::string key;
  bool shipped;
};

/// What is staged in a version's folder, and the catalogue that lists it.
struct Packed {
  std::vector<PackedBundle> bundles;
  std::string catalogue;
};

std::string Sha256(Tessaroc::ByteView bytes) {
  return Tessaroc::ToHex(Tessaroc::Crypto::Digest(Tessaroc::Crypto::Hash::Sha256, bytes));
}

// A bundle `ui` has the key ui.bundle and is staged as Bundle/ui.bundle; dependencies go through
// the same function, so they match the keys in the listing.
std::string KeyOf(const std::string& bundleName) { return bundleName + ".bundle"; }

std::string BundlePath(const std::string& key) { return "Bundle/" + key; }

/// Writes each bundle into `version` as it is made, from files read piece by piece, and digests it from there.
Packed PackContent(const ReleaseOptions& options, const std::vector<BundleSource>& sources,
                   const Tessaroc::Bytes& privateKey, const StagedFolder& version) {
  Packed packed;
  Catalogue::Listing listing{.hashId = options.address + "/catalog.hash"};
  Tessaroc::MakeFolders(version.PathOf("Bundle"));
  for (const BundleSource& source : sources) {
    const std::string key = packed.bundles.emplace_back(KeyOf(source.name), source.shipped).key;
    const std::string path = version.PathOf(BundlePath(key));
    WriteBundle(options.content, source, path);
    // Size and digest come from the finished file, so WriteBundle must run first. value throws
    // when the file has no size.
    listing.bundles.push_back({key, options.address + "/" + key, Tessaroc::FileSize(path).value(),
                               Tessaroc::ToHex(Tessaroc::Crypto::DigestFile(Tessaroc::Crypto::Hash::Sha256, path))});
    std::ranges::transform(source.dependencies, std::back_inserter(listing.bundles.back().dependencies), &KeyOf);
    std::vector<std::string> addresses;
    for (const auto& [address, content] : source.files) addresses.push_back(address);
    for (const auto& [address, file] : source.unread) addresses.push_back(address);
    // In the order of the bundle's own entries, as when every file was read.
    std::ranges::sort(addresses);
    for (const std::string& address : addresses) listing.assets.push_back({address, key, source.labels});
  }
  packed.catalogue = Catalogue::Sign(listing, privateKey);
  version.Write(Format("Catalog/{0}", Catalogue::kFileName), AsBytes(packed.catalogue));
  // The digest covers the signed text, the same bytes that were just written.
  version.Write("Catalog/catalog.hash", AsBytes(Sha256(AsBytes(packed.catalogue))));
  return packed;
}

std::string RemoteConfiguration(const std::string& path, const std::string& version) {
  const std::string text = Tessaroc::ReadTextFile(path);
  try {
    // Both run only for the errors they throw, which gain the path below.
    Wendril::CreateFromJson(text);
    Wendril::CheckKeys(text);
  } catch (const Tessaroc::FormatError& error) {
    throw Tessaroc::FormatError(Format("{0}: {1}", path, error.what()));
  }
  // Parsed anew as plain JSON, so that the members beside res_version are written back with the
  // values they had.
  nlohmann::json configuration = nlohmann::json::parse(text);
  configuration["res_detail"]["res_version"] = version;
  return configuration.dump(2);
}

void WriteBuiltIn(const std::string& package, const Packed& packed, const StagedFolder& version) {
  // Both folders are filled before either is committed, so a copy that fails leaves the package's
  // old folders in place.
  const StagedFolder runtime(package + "/Assets/BuiltIn/Stowables");
  const StagedFolder list(Format("{0}/Assets/BuiltIn/{1}", package, HotHelper::Caching));
  std::vector<std::string> shipped;
  for (const PackedBundle& bundle : packed.bundles) {
    if (bundle.shipped) {
      // `shipped` gains the key in the same step as the copy, so the list names exactly the
      // bundles that are copied.
      runtime.Copy(Format("{0}/{1}", HotHelper::Caching, shipped.emplace_back(bundle.key)),
                   version.PathOf(BundlePath(bundle.key)));
    }
  }
  runtime.Write(Catalogue::kFileName, AsBytes(packed.catalogue));
  list.Write(Format("{0}.json", HotHelper::Caching), AsBytes(nlohmann::json{{"target", shipped}}.dump()));
  runtime.Commit();
  list.Commit();
}

/// A device keeps content newer than the CDN's, so a version below one published already reaches none that took
/// that one. Publishing it is allowed all the same: a device that never took the higher version still gets it.
void WarnOfHigherVersion(const std::string& cdn, const HotVersion& version) {
  std::optional<HotVersion> highest;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(cdn, error)) {
    const std::optional<HotVersion> published = HotVersion::TryParse(entry.path().filename().string());
    // An empty optional is less than any value: a folder whose name is no version never passes the
    // first comparison, and the first higher version always passes the second.
    if (entry.is_directory() && published > version && published > highest) highest = published;
  }
  if (!highest) return;
  std::cerr << Format(
      "pack: warning: {0} is lower than {1}, which {2} holds already; a device that has {1} keeps it. To roll back, "
      "publish the older content as a version above {1}.\n",
      version.ToString(), highest->ToString(), cdn);
}

}  // namespace

void Release(const ReleaseOptions& options) {
  const HotVersion parsed = HotVersion::Parse(options.version);
  // The folder and the configuration use the parsed form, so different spellings of one version
  // meet the check below.
  const std::string version = parsed.ToString();
  const std::string folder = options.cdn + "/" + version;
  if (Tessaroc::FolderExists(folder)) throw Tessaroc::IoError(folder + ": that version is published already");
  const std::string configurationPath =
      Format("{0}/wendril_{1}.json", options.cdn, Tessaroc::ToLower(Host::kPlatformName));
  // Checked before the work, though WriteOwnFile checks again: a failure there would come after
  // the version is in place.
  RequireFilePlace(configurationPath);
  const Tessaroc::Bytes privateKey = ReadPrivateKey(options.keyFile);
  const std::vector<BundleSource> sources = ReadContent(options.content, options.modules, false);
  const std::string configuration = RemoteConfiguration(options.content + "/wendril.json", version);

  const StagedFolder staged(folder);
  const Packed packed = PackContent(options, sources, privateKey, staged);
  // The bundles are copied out of the staging folder, which is gone after Commit.
  if (!options.package.empty()) WriteBuiltIn(options.package, packed, staged);
  staged.Commit();
  WriteOwnFile(configurationPath, AsBytes(configuration));
  WarnOfHigherVersion(options.cdn, parsed);
  std::cout << Format("Packed {0} bundles into {1}\n", packed.bundles.size(), folder);
}

}  // namespace Pack
