/*
 * Packs test bundles, lists them in a catalogue signed with a key made once per process, and puts
 * both where the application under test finds them. Publishing packs each bundle before listing
 * it, because the entry needs the packed size and digest, then signs the whole list. Installing
 * writes the package, adds the public key to its settings and restarts the application.
 */
#include "support/content.h"

#include "base/crypto.h"
#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "host/content/bundle.h"

namespace Testing {
namespace {

using namespace Tessaroc;

const Bytes& PrivateKey() {
  static const Bytes key = Crypto::RandomBytes(32);
  return key;
}

std::string Sha256(ByteView bytes) { return ToHex(Crypto::Digest(Crypto::Hash::Sha256, bytes)); }

}  // namespace

std::string SignCatalogue(const Host::Catalogue::Listing& listing) {
  return Host::Catalogue::Sign(listing, PrivateKey());
}

std::string PublishContent(const std::string& folder, const std::string& address,
                           const std::vector<ContentBundle>& bundles) {
  Host::Catalogue::Listing listing{.hashId = address + "/catalog.hash"};
  for (const ContentBundle& bundle : bundles) {
    std::map<std::string, Bytes> files;
    for (const auto& [name, content] : bundle.files) {
      files[name] = ToBytes(content);
      listing.assets.push_back({name, bundle.key, bundle.labels});
    }
    // The digest and size below are taken from these packed bytes, the same ones that are written.
    const Bytes bytes = Host::MakeBundle(files);
    WriteFile(folder + "/" + bundle.key, AsText(bytes));
    listing.bundles.push_back(
        {bundle.key, address + "/" + bundle.key, bytes.size(), Sha256(bytes), bundle.dependencies});
  }
  const std::string catalogue = SignCatalogue(listing);
  WriteFile(folder + "/catalog.signed", catalogue);
  // The hash covers the signed text, not the bare listing.
  WriteFile(folder + "/catalog.hash", Sha256(AsBytes(catalogue)));
  return catalogue;
}

void InstallCatalogue(TestApp& app, std::string_view catalogue) {
  WritePackage(app.PackageFolder());
  const std::string settings = app.PackageFolder() + "/settings.json";
  const std::string key = Crypto::ToBase64(Crypto::PublicKeyOf(PrivateKey()));
  // Splices the key in as the first member: `{"a": 1}` loses its brace and becomes `{"contentKey":
  // "...", "a": 1}`. The settings must therefore begin with the brace and hold at least one
  // member.
  WriteFile(settings, Format(R"({{"contentKey": "{0}", {1})", key, ReadTextFile(settings).substr(1)));
  WriteFile(app.PackageFolder() + "/Assets/BuiltIn/Stowables/catalog.signed", catalogue);
  app.Restart();
}

void InstallContent(TestApp& app, const std::vector<ContentBundle>& bundles) {
  const std::string folder = app.PackageFolder() + "/Assets/BuiltIn/Bundles";
  InstallCatalogue(app, PublishContent(folder, folder, bundles));
}

}  // namespace Testing
