/*
 * Writes one release in two layouts: as a package's built-in files under their plain names, and as
 * a web root where each file's name carries its size and MD5. Both take their manifests from
 * ManifestOf, so for the same servers the MD5s that Install records in app_info.x are those that
 * Publish returns.
 */
#include "support/resource_release.h"

#include <random>

#include "base/crypto.h"
#include "base/format.h"
#include "base/text.h"
#include "support/folders.h"

namespace Testing {

using namespace Tessaroc;

namespace {

// The map iterates in name order, so equal files give the same text and thus the same MD5, which
// serves as the manifest's version.
std::string ManifestOf(const Files& files, std::string_view folder, const Release::Servers& servers) {
  std::vector<std::string> entries;
  for (const auto& [name, content] : files) {
    entries.push_back(Format(R"("{0}": "{1}")", name, RemoteName(folder, name, content)));
  }
  const std::string list = "{" + Join(entries, ",\n") + "}";
  if (servers.flatManifests) return list;
  return Format(R"({{"cdn_address": "{0}", "remote_address": "{1}", "file_list": {2}}})", servers.cdnUrl,
                servers.ossUrl, list);
}

}  // namespace

std::string Md5Of(std::string_view content) { return ToHex(Crypto::Digest(Crypto::Hash::Md5, AsBytes(content))); }

// In "data", a file "a" holding "abc" becomes "data/a#3#900150983cd24fb0d6963f7d28e17f72".
std::string RemoteName(std::string_view folder, std::string_view name, std::string_view content) {
  return Format("{0}/{1}#{2}#{3}", folder, name, content.size(), Md5Of(content));
}

std::string Noise(size_t size, unsigned seed) {
  std::mt19937_64 random(seed);
  // Eight spare bytes let the last whole word land inside the string when the size is no multiple
  // of eight: for size 10, the second copy fills bytes 8 to 15 of 18, and the resize cuts them
  // back to 10. The same seed gives the same bytes again.
  std::string bytes(size + 8, 0);
  for (size_t at = 0; at < size; at += 8) {
    const uint64_t word = random();
    std::memcpy(&bytes[at], &word, sizeof word);
  }
  bytes.resize(size);
  return bytes;
}

void Release::Install(const std::string& packageFolder, const Servers& servers) const {
  const std::string builtIn = packageFolder + "/Assets/BuiltIn/";
  // Otherwise files that only an earlier release had would stay in the package.
  std::filesystem::remove_all(builtIn);
  for (const Files* files : {&resources, &tables}) {
    for (const auto& [name, content] : *files) WriteFile(builtIn + name, content);
  }
  const std::string resourceManifest = ManifestOf(resources, "resource", servers);
  const std::string tableManifest = ManifestOf(tables, "data", servers);
  WriteFile(builtIn + "res_android.json", resourceManifest);
  WriteFile(builtIn + "res_data.json", tableManifest);
  // The MD5s are of the very strings written above, so a manifest must not be reformatted between
  // the two.
  WriteFile(builtIn + "app_info.x",
            Format(R"({{"version": "1.0.{0}", "dataResVersion": "{1}", "morvaDataResVersion": "{2}"}})", revision,
                   Md5Of(tableManifest), Md5Of(resourceManifest)));
  WriteFile(packageFolder + "/Assets/Resources/AppUpdater.pretil",
            R"({"name": "Updater", "components": [{"type": "Tessaroc.AppUpdaterLib.Runtime.AppUpdaterService"}]})");
  WriteFile(packageFolder + "/Assets/Resources/appupdater.json",
            Format(R"({{"cdnUrl": "{0}", "ossUrl": "{1}", "channel": "test", "entryFileSubDir": "entry"}})",
                   servers.cdnUrl, servers.ossUrl));
}

Release::Versions Release::Publish(const std::string& root, const Servers& servers) const {
  const auto publish = [&](const Files& files, std::string_view folder, std::string_view manifestName) {
    // Nothing is removed here, so several releases can share a root: changed content gets a new
    // name, and an unchanged file is written over itself.
    for (const auto& [name, content] : files) WriteFile(root + "/" + RemoteName(folder, name, content), content);
    const std::string manifest = ManifestOf(files, folder, servers);
    WriteFile(Format("{0}/version_list/{1}#{2}", root, manifestName, Md5Of(manifest)), manifest);
    return Md5Of(manifest);
  };
  // "entry" and "test" repeat the entryFileSubDir and channel that Install puts into
  // appupdater.json.
  WriteFile(root + "/entry/test-wendril.json", R"({"_meta_auto_gen_": {"id": "w1"}, "servers": [{"url": "vms/"}]})");
  return {publish(resources, "resource", "res_android.json"), publish(tables, "data", "res_data.json")};
}

}  // namespace Testing
