#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace Host {

/// Says which bundle holds each addressable asset, and what that bundle must be, byte for byte. Any thread.
///
/// Its file is one line with an Ed25519 signature in Base64, and then the JSON that this signs.
class Catalogue {
 public:
  static constexpr std::string_view kHashExtension = ".hash";
  static constexpr std::string_view kExtension = ".signed";
  static constexpr std::string_view kFileName = "catalog.signed";

  struct BundleEntry {
    std::string key;
    std::string internalId;  ///< Its address or path, before the transform.
    uint64_t size = 0;
    std::string sha256;                     ///< In lower-case hexadecimal.
    std::vector<std::string> dependencies;  ///< Keys of bundles.
  };

  struct AssetEntry {
    std::string address;  ///< Also its path in the bundle.
    std::string bundle;
    std::vector<std::string> labels;
  };

  struct Listing {
    std::string hashId;  ///< Where the SHA-256 of the newest catalogue is asked for, before the transform.
    std::vector<BundleEntry> bundles;
    std::vector<AssetEntry> assets;
  };

  static std::string Sign(const Listing& listing, Tessaroc::ByteView privateKey);
  static bool IsDigest(std::string_view text);

  /// Throws FormatError unless the signature verifies and the content is sound.
  Catalogue(std::string_view file, Tessaroc::ByteView publicKey);
  ~Catalogue();

  /// The SHA-256 of its file.
  const std::string& Hash() const { return m_hash; }
  const std::string& HashId() const { return m_listing.hashId; }

  /// Every address and label, once.
  const std::vector<std::string>& Keys() const;

  /// The assets with that address or label.
  std::span<const AssetEntry* const> AssetsOf(std::string_view key) const;

  /// The bundles of these keys with their dependencies, each once. An unknown key adds none.
  std::vector<const BundleEntry*> BundlesOf(std::span<const std::string> keys) const;

 private:
  struct Index;

  std::string m_hash;
  Listing m_listing;
  std::unique_ptr<const Index> m_index;
};

}  // namespace Host
