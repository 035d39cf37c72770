/*
 * Writes and reads the signed catalogue and answers lookups in it. Sign puts the signature of the
 * JSON on a line before it; the constructor splits the two, verifies the JSON, and only then
 * parses it and builds the index. The index points into m_listing instead of copying it, so the
 * listing must not change afterwards. The lookups only read both.
 */
#include "host/content/catalogue.h"

#include <boost/container/small_vector.hpp>
#include <boost/unordered/unordered_flat_map.hpp>
#include <nlohmann/json.hpp>

#include "base/crypto.h"
#include "base/data_node.h"
#include "base/format.h"
#include "base/text.h"

namespace Host {

using Tessaroc::AsBytes;
using Tessaroc::ByteView;
using Tessaroc::DataNode;
using Tessaroc::Format;
using Tessaroc::FormatError;
namespace Crypto = Tessaroc::Crypto;

// For writing only: the reading below checks each number, as the converters would not.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Catalogue::BundleEntry, key, internalId, size, sha256, dependencies)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Catalogue::AssetEntry, address, bundle, labels)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Catalogue::Listing, hashId, bundles, assets)

namespace {

std::vector<std::string> TextsOf(const DataNode& list) {
  std::vector<std::string> texts;
  for (const DataNode& item : list.Items()) texts.push_back(item.Text());
  return texts;
}

Catalogue::Listing ReadListing(std::string_view json) {
  const DataNode root = DataNode::Parse(json, "the catalogue");
  Catalogue::Listing listing{.hashId = root["hashId"].Text()};
  for (const DataNode& bundle : root["bundles"].Items()) {
    listing.bundles.push_back({.key = bundle["key"].Text(),
                               .internalId = bundle["internalId"].Text(),
                               .size = static_cast<uint64_t>(bundle["size"].Integer(0)),
                               .sha256 = bundle["sha256"].Text(),
                               .dependencies = TextsOf(bundle["dependencies"])});
  }
  for (const DataNode& asset : root["assets"].Items()) {
    listing.assets.push_back(
        {.address = asset["address"].Text(), .bundle = asset["bundle"].Text(), .labels = TextsOf(asset["labels"])});
  }
  return listing;
}

}  // namespace

/// Flat, because an update looks up every key of a catalogue that is too large for the processor's cache.
struct Catalogue::Index {
  template <class Mapped>
  using ByKey = boost::unordered_flat_map<std::string_view, Mapped, std::hash<std::string_view>>;

  // Numbers all bundles before it resolves any dependency, so a bundle may depend on one listed
  // later. `listing` must outlive the index, whose views and pointers refer to its strings and
  // entries.
  explicit Index(const Listing& listing) {
    for (size_t i = 0; const BundleEntry& bundle : listing.bundles) {
      if (!IsDigest(bundle.sha256)) throw FormatError(Format("the catalogue has a bad digest for {0}", bundle.key));
      bundlesByKey.emplace(bundle.key, i++);
    }
    for (const BundleEntry& bundle : listing.bundles) {
      // Called only for its exception: a dependency that is not listed fails here, and not later
      // in BundlesOf.
      for (const std::string& dependency : bundle.dependencies) BundleNumber(dependency);
    }
    for (const AssetEntry& asset : listing.assets) {
      bundleOfAsset.push_back(BundleNumber(asset.bundle));
      AddKey(asset.address, asset);
      for (const std::string& label : asset.labels) AddKey(label, asset);
    }
  }

  size_t BundleNumber(std::string_view key) const {
    const auto found = bundlesByKey.find(key);
    if (found == bundlesByKey.end()) throw FormatError(Format("the catalogue lacks the bundle {0}", key));
    return found->second;
  }

  void AddKey(const std::string& key, const AssetEntry& asset) {
    auto& assets = assetsByKey[key];
    // An empty list means that the key is new, so `keys` has each key once, in the order of first
    // use.
    if (assets.empty()) keys.push_back(key);
    assets.push_back(&asset);
  }

  std::vector<std::string> keys;
  // Parallel to the listing's assets: element i is the bundle number of asset i.
  std::vector<size_t> bundleOfAsset;
  ByKey<size_t> bundlesByKey;
  ByKey<boost::container::small_vector<const AssetEntry*, 1>> assetsByKey;
};

// The signature covers the exact bytes of the dump, so even a change of spacing in the JSON breaks
// it.
std::string Catalogue::Sign(const Listing& listing, ByteView privateKey) {
  const std::string json = nlohmann::json(listing).dump();
  return Crypto::ToBase64(Crypto::Sign(privateKey, AsBytes(json))) + "\n" + json;
}

bool Catalogue::IsDigest(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == text.npos;
}

Catalogue::Catalogue(std::string_view file, ByteView publicKey)
    : m_hash(Tessaroc::ToHex(Crypto::Digest(Crypto::Hash::Sha256, AsBytes(file)))) {
  // Without a line break, both positions are cut back to the file's size, so the JSON is empty and
  // substr does not throw. For "c2ln\n{}", lineEnd is 4 and the JSON starts at 5.
  const size_t lineEnd = std::min(file.find('\n'), file.size());
  const std::string_view json = file.substr(std::min(lineEnd + 1, file.size()));
  if (!Crypto::Verify(publicKey, AsBytes(json), Crypto::FromBase64(file.substr(0, lineEnd)))) {
    throw FormatError("the catalogue's signature does not verify against the content key, contentKey in settings.json");
  }
  m_listing = ReadListing(json);
  m_index = std::make_unique<Index>(m_listing);
}

// Defined here, where Index is complete, as destroying the unique_ptr needs.
Catalogue::~Catalogue() = default;

const std::vector<std::string>& Catalogue::Keys() const { return m_index->keys; }

// The span points into the index, so it is valid only while the catalogue lives.
std::span<const Catalogue::AssetEntry* const> Catalogue::AssetsOf(std::string_view key) const {
  const auto found = m_index->assetsByKey.find(key);
  if (found == m_index->assetsByKey.end()) return {};
  return {found->second.data(), found->second.size()};
}

std::vector<const Catalogue::BundleEntry*> Catalogue::BundlesOf(std::span<const std::string> keys) const {
  std::vector<const BundleEntry*> bundles;
  std::vector<bool> seen(m_listing.bundles.size());
  const auto add = [&](size_t bundle) {
    if (!seen[bundle]) bundles.push_back(&m_listing.bundles[bundle]);
    seen[bundle] = true;
  };
  for (const std::string& key : keys) {
    // The asset pointers lead into m_listing.assets, so the subtraction gives the asset's position
    // there.
    for (const AssetEntry* asset : AssetsOf(key)) add(m_index->bundleOfAsset[asset - m_listing.assets.data()]);
  }
  // The list grows while it is walked, hence the index instead of an iterator. If A needs B, and B
  // needs C and A, it goes from A to A, B to A, B, C; `seen` drops the second A, so cycles end.
  for (size_t i = 0; i < bundles.size(); ++i) {
    for (const std::string& dependency : bundles[i]->dependencies) add(m_index->BundleNumber(dependency));
  }
  return bundles;
}

}  // namespace Host
