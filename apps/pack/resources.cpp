/*
 * Packs content bundles and table data for the resource updater as two Kinds, each a set of files
 * with a manifest. PackBundles and ReadTables yield maps from name to file; Kind digests those
 * files once and keeps the manifest's text, from which BuildIn fills a package and Publish the CDN
 * folder. The bundles lie in a scratch folder that is never committed, so it must live until both
 * are done. version.json, which points at the manifests, is written last.
 */
#include "resources.h"

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "base/crypto.h"
#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "bundles/common/ab_help.h"
#include "content.h"
#include "output.h"
#include "resources/assets_file_system.h"
#include "resources/version.h"
#include "resources/version_manifest_parser.h"

namespace Pack {
namespace {

using namespace Tessaroc;
using namespace Tessaroc::AppUpdaterLib::Runtime;
using AssetBundleManager::Runtime::AbHelp;
using Json = nlohmann::json;
/// By name in the manifest, the file that holds it.
using Files = std::map<std::string, std::string>;

constexpr const char* kEntryFolder = "entry";

std::string Md5(ByteView bytes) { return ToHex(Crypto::Digest(Crypto::Hash::Md5, bytes)); }

void Write(const std::string& path, ByteView content) {
  MakeFolders(FolderOf(path));
  WriteOwnFile(path, content);
}

void WriteJson(const std::string& path, const Json& document) { Write(path, AsBytes(document.dump(2))); }

void Copy(const std::string& from, const std::string& path) {
  MakeFolders(FolderOf(path));
  CopyOwnFile(from, path);
}

/// Bundles are written to `scratch` as they are made, from files read piece by piece.
Files PackBundles(const std::string& content, const StagedFolder& scratch) {
  Files files;
  Json tables = Json::array();
  // The loader looks bundles up in lower case.
  for (BundleSource& source : ReadContent(content, {}, false)) {
    const std::string name = ToLower(source.name);
    const std::string file = name + AbHelp::AbFileExt;
    // ReadContent compares bundle names with their case, so folders UI and ui can get this far,
    // and both become ui. The names file_list and app_info are kept free as well.
    if (!files.emplace(file, scratch.PathOf(file)).second || name == "file_list" || name == "app_info") {
      throw FormatError(Format("{0}/{1}: that name is taken", content, source.name));
    }
    WriteBundle(content, source, files[file]);
    std::set<std::string> dependencies;
    for (const std::string& dependency : source.dependencies) dependencies.insert(ToLower(dependency));
    tables.push_back({{"Name", name}, {"Dependencies", dependencies}});
  }
  // The list of names and dependencies joins the bundles as one more file, so it is digested and
  // published with them.
  scratch.Write(AssetsFileSystem::MorvaABFileName, AsBytes(Json{{"Tables", tables}}.dump()));
  files[AssetsFileSystem::MorvaABFileName] = scratch.PathOf(AssetsFileSystem::MorvaABFileName);
  return files;
}

Files ReadTables(const std::string& folder) {
  Files files;
  // No folder gives no files; Kind then makes a manifest without entries, which is published all
  // the same.
  if (folder.empty()) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder);
    // These characters start a fragment, a query or an escape in an address. The check stands
    // before folders are skipped, so it refuses a folder's name too.
    if (name.find_first_of("#?%") != name.npos) throw FormatError(entry.path().string() + ": no address can name it");
    if (entry.is_directory()) continue;
    RequireDeviceSize(entry.path(), entry.path());
    files[name] = entry.path();
  }
  return files;
}

/// One kind of resource with its manifest.
class Kind {
 public:
  Kind(Files files, std::string_view remoteFolder, std::string manifestName, const ResourceOptions& options)
      : m_files(std::move(files)), m_manifestName(std::move(manifestName)) {
    m_manifest.CdnAddress = options.address;
    m_manifest.RemoteAddress = options.backup;
    for (const auto& [name, path] : m_files) {
      const std::string md5 = ToHex(Crypto::DigestFile(Crypto::Hash::Md5, path));
      // A file a.txt of 5 bytes in `data` becomes data/a.txt#5# and its MD5, so changed content
      // gets a new name and leaves the file of an earlier revision alone.
      const std::string remoteName = Format("{0}/{1}#{2}#{3}", remoteFolder, name, FileSize(path).value(), md5);
      m_manifest.Datas.push_back(std::make_shared<FileDesc>(FileDesc{.N = name, .RN = remoteName}));
    }
    // Serialised once, after the last entry: Digest, Publish and BuildIn must use the same bytes.
    m_text = VersionManifestParser::SerializeVms(m_manifest);
  }

  std::string Digest() const { return Md5(m_text); }

  /// Returns where the manifest is served.
  Json Publish(const std::string& cdn) const {
    // The files go first and the manifest after them, so a new manifest does not appear before its
    // files.
    for (const FileDescPtr& entry : m_manifest.Datas) Copy(m_files.at(entry->N), cdn + "/" + entry->RN);
    const std::string path = Format("/version_list/{0}#{1}", m_manifestName, Digest());
    Write(cdn + path, m_text);
    return {{"CdnAddr", m_manifest.CdnAddress + path}, {"RemoteAddr", m_manifest.RemoteAddress + path}};
  }

  void BuildIn(const std::string& folder) const {
    for (const auto& [name, path] : m_files) Copy(path, folder + "/" + name);
    Write(folder + "/" + m_manifestName, m_text);
  }

 private:
  Files m_files;
  std::string m_manifestName;
  VersionManifest m_manifest;
  Bytes m_text;
};

void WritePackage(const ResourceOptions& options, const Kind& bundles, const Kind& tables) {
  const std::string builtIn = options.package + "/Assets/BuiltIn";
  bundles.BuildIn(builtIn);
  tables.BuildIn(builtIn);
  // These digests are the same ones that Publish puts into the names of the manifests.
  WriteJson(builtIn + "/" + AssetsFileSystem::AppInfoFileName, {{"version", options.version},
                                                                {"dataResVersion", tables.Digest()},
                                                                {"morvaDataResVersion", bundles.Digest()},
                                                                {"TargetPlatform", Utility::GetPlatformName()}});
  const std::string resources = options.package + "/Assets/Resources/";
  WriteJson(resources + "appupdater.json", {{"cdnUrl", options.address},
                                            {"ossUrl", options.backup},
                                            {"channel", options.channel},
                                            {"entryFileSubDir", kEntryFolder}});
  // A file already there is kept as it is, unlike the JSON above, which is written anew.
  if (FileExists(resources + "AppUpdater.pretil")) return;
  const Json service{{"type", "Tessaroc.AppUpdaterLib.Runtime.AppUpdaterService"}};
  WriteJson(resources + "AppUpdater.pretil", {{"name", "AppUpdater"}, {"components", Json::array({service})}});
}

void WriteRemoteConfiguration(const ResourceOptions& options) {
  const Json servers = Json::array({Json{{"branch", options.channel}, {"url", options.service}}});
  WriteJson(Format("{0}/{1}/{2}-wendril.json", options.cdn, kEntryFolder, options.channel),
            {{"_meta_auto_gen_", {{"id", Md5(AsBytes(servers.dump()))}}}, {"servers", servers}});
}

}  // namespace

void PackResources(const ResourceOptions& given) {
  ResourceOptions options = given;
  // Has to come before the Kinds are made, which copy both addresses into their manifests.
  if (options.backup.empty()) options.backup = options.address;
  const int revision = Version(options.version).PatchNum();
  // For a CDN folder out, the work goes to out.bundles.staging, beside it and not among what is
  // served.
  const StagedFolder scratch(options.cdn + ".bundles");
  const Kind bundles(PackBundles(options.content, scratch), "resource", AssetsFileSystem::MorvaResManifestName(),
                     options);
  const Kind tables(ReadTables(options.tables), "data", AssetsFileSystem::AppDataResManifestName, options);

  if (!options.package.empty()) WritePackage(options, bundles, tables);
  Json answer{{"ResourceDetail", bundles.Publish(options.cdn)}, {"DataDetail", tables.Publish(options.cdn)}};
  // The version of the resources is the revision number, while that of the tables, below, is the
  // digest of their manifest.
  answer["ResourceDetail"].update({{"MD5", bundles.Digest()}, {"Version", std::to_string(revision)}});
  answer["DataDetail"]["Version"] = tables.Digest();
  WriteRemoteConfiguration(options);
  WriteJson(options.cdn + "/version.json", answer);
  std::cout << Format("Packed revision {0} into {1}\n", revision, options.cdn);
}

}  // namespace Pack
