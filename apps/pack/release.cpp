#include "release.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "base/crypto.h"
#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "content.h"
#include "host/content/bundle.h"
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
  Tessaroc::Bytes bytes;
  bool shipped;
};

struct Packed {
  std::vector<PackedBundle> bundles;
  std::string catalogue;
};

std::string Sha256(Tessaroc::ByteView bytes) {
  return Tessaroc::ToHex(Tessaroc::Crypto::Digest(Tessaroc::Crypto::Hash::Sha256, bytes));
}

std::string KeyOf(const std::string& bundleName) { return bundleName + ".bundle"; }

Packed PackContent(const ReleaseOptions& options) {
  const Tessaroc::Bytes privateKey = ReadPrivateKey(options.keyFile);
  Packed packed;
  Catalogue::Listing listing{.hashId = options.address + "/catalog.hash"};
  for (const BundleSource& source : ReadContent(options.content, options.modules)) {
    const std::string key = KeyOf(source.name);
    const Tessaroc::Bytes& bytes =
        packed.bundles.emplace_back(key, Host::MakeBundle(source.files), source.shipped).bytes;
    listing.bundles.push_back({key, options.address + "/" + key, bytes.size(), Sha256(bytes)});
    std::ranges::transform(source.dependencies, std::back_inserter(listing.bundles.back().dependencies), &KeyOf);
    for (const auto& [address, content] : source.files) listing.assets.push_back({address, key, source.labels});
  }
  packed.catalogue = Catalogue::Sign(listing, privateKey);
  return packed;
}

std::string RemoteConfiguration(const std::string& path, const std::string& version) {
  const std::string text = Tessaroc::ReadTextFile(path);
  try {
    Wendril::CreateFromJson(text);
    Wendril::CheckKeys(text);
  } catch (const Tessaroc::FormatError& error) {
    throw Tessaroc::FormatError(Format("{0}: {1}", path, error.what()));
  }
  nlohmann::json configuration = nlohmann::json::parse(text);
  configuration["res_detail"]["res_version"] = version;
  return configuration.dump(2);
}

void WriteVersion(const std::string& folder, const Packed& packed) {
  const StagedFolder version(folder);
  for (const PackedBundle& bundle : packed.bundles) version.Write("Bundle/" + bundle.key, bundle.bytes);
  version.Write(Format("Catalog/{0}", Catalogue::kFileName), AsBytes(packed.catalogue));
  version.Write("Catalog/catalog.hash", AsBytes(Sha256(AsBytes(packed.catalogue))));
  version.Commit();
}

void WriteBuiltIn(const std::string& package, const Packed& packed) {
  const StagedFolder runtime(package + "/Assets/BuiltIn/Stowables");
  const StagedFolder list(Format("{0}/Assets/BuiltIn/{1}", package, HotHelper::Caching));
  std::vector<std::string> shipped;
  for (const PackedBundle& bundle : packed.bundles) {
    if (bundle.shipped)
      runtime.Write(Format("{0}/{1}", HotHelper::Caching, shipped.emplace_back(bundle.key)), bundle.bytes);
  }
  runtime.Write(Catalogue::kFileName, AsBytes(packed.catalogue));
  list.Write(Format("{0}.json", HotHelper::Caching), AsBytes(nlohmann::json{{"target", shipped}}.dump()));
  runtime.Commit();
  list.Commit();
}

}  // namespace

void Release(const ReleaseOptions& options) {
  const std::string version = HotVersion::Parse(options.version).ToString();
  const std::string folder = options.cdn + "/" + version;
  if (Tessaroc::FolderExists(folder)) throw Tessaroc::IoError(folder + ": that version is published already");
  const std::string configurationPath =
      Format("{0}/wendril_{1}.json", options.cdn, Tessaroc::ToLower(Host::kPlatformName));
  RequireFilePlace(configurationPath);
  const Packed packed = PackContent(options);
  const std::string configuration = RemoteConfiguration(options.content + "/wendril.json", version);

  if (!options.package.empty()) WriteBuiltIn(options.package, packed);
  WriteVersion(folder, packed);
  WriteOwnFile(configurationPath, AsBytes(configuration));
  std::cout << Format("Packed {0} bundles into {1}\n", packed.bundles.size(), folder);
}

}  // namespace Pack
