#include "host/content/catalogue.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "base/crypto.h"
#include "base/format.h"
#include "base/text.h"

namespace Host {

using Tessaroc::AsBytes;
using Tessaroc::ByteView;
using Tessaroc::Format;
using Tessaroc::FormatError;
namespace Crypto = Tessaroc::Crypto;

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Catalogue::BundleEntry, key, internalId, size, sha256, dependencies)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Catalogue::AssetEntry, address, bundle, labels)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Catalogue::Listing, hashId, bundles, assets)

std::string Catalogue::Sign(const Listing& listing, ByteView privateKey) {
  const std::string json = nlohmann::json(listing).dump();
  return Crypto::ToBase64(Crypto::Sign(privateKey, AsBytes(json))) + "\n" + json;
}

bool Catalogue::IsDigest(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == text.npos;
}

Catalogue::Catalogue(std::string_view file, ByteView publicKey)
    : m_hash(Tessaroc::ToHex(Crypto::Digest(Crypto::Hash::Sha256, AsBytes(file)))) {
  const size_t lineEnd = std::min(file.find('\n'), file.size());
  const std::string_view json = file.substr(std::min(lineEnd + 1, file.size()));
  if (!Crypto::Verify(publicKey, AsBytes(json), Crypto::FromBase64(file.substr(0, lineEnd)))) {
    throw FormatError("the catalogue's signature does not verify against the content key");
  }
  try {
    nlohmann::json::parse(json).get_to(m_listing);
  } catch (const nlohmann::json::exception& error) {
    throw FormatError(Format("the catalogue is malformed: {0}", error.what()));
  }
  Index();
}

void Catalogue::Index() {
  for (const BundleEntry& bundle : m_listing.bundles) {
    if (!IsDigest(bundle.sha256)) throw FormatError(Format("the catalogue has a bad digest for {0}", bundle.key));
    m_bundlesByKey.emplace(bundle.key, &bundle);
  }
  const auto expectBundle = [&](const std::string& key) {
    if (!m_bundlesByKey.contains(key)) throw FormatError(Format("the catalogue lacks the bundle {0}", key));
  };
  const auto addKey = [&](const std::string& key, const AssetEntry& asset) {
    std::vector<const AssetEntry*>& assets = m_assetsByKey[key];
    if (assets.empty()) m_keys.push_back(key);
    assets.push_back(&asset);
  };
  for (const BundleEntry& bundle : m_listing.bundles) std::ranges::for_each(bundle.dependencies, expectBundle);
  for (const AssetEntry& asset : m_listing.assets) {
    expectBundle(asset.bundle);
    addKey(asset.address, asset);
    for (const std::string& label : asset.labels) addKey(label, asset);
  }
}

std::span<const Catalogue::AssetEntry* const> Catalogue::AssetsOf(std::string_view key) const {
  const auto found = m_assetsByKey.find(key);
  if (found == m_assetsByKey.end()) return {};
  return found->second;
}

std::vector<const Catalogue::BundleEntry*> Catalogue::BundlesOf(std::span<const std::string> keys) const {
  std::vector<const BundleEntry*> bundles;
  std::unordered_set<const BundleEntry*> seen;
  const auto add = [&](std::string_view bundleKey) {
    const BundleEntry* bundle = m_bundlesByKey.at(bundleKey);
    if (seen.insert(bundle).second) bundles.push_back(bundle);
  };
  for (const std::string& key : keys) {
    for (const AssetEntry* asset : AssetsOf(key)) add(asset->bundle);
  }
  for (size_t i = 0; i < bundles.size(); ++i) std::ranges::for_each(bundles[i]->dependencies, add);
  return bundles;
}

}  // namespace Host
