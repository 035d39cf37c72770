#include "resources/version_manifest_parser.h"

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "resources/app_updater_hints.h"
#include "resources/assets_file_system.h"
#include "resources/json_walk.h"
#include "resources/resource_paths.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

constexpr std::string_view kFileList = "file_list";
constexpr std::pair<std::string_view, std::string VersionManifest::*> kHeaderFields[] = {
    {"cdn_address", &VersionManifest::CdnAddress},
    {"remote_address", &VersionManifest::RemoteAddress},
    {"crypt_compress_magic", &VersionManifest::CryptCompressMagic},
};

struct EntryPool {
  Core::ResourcePools::ResourcePool<FileDesc> pool{[] { return std::make_shared<FileDesc>(); }};
};

FileDescPtr ReadEntry(std::string_view key, std::string_view text) {
  const std::string_view name = Trim(key);
  const auto pieces = Split(text, '#');
  const auto size = pieces.size() >= 3 ? ParseNumber<int32_t>(pieces[1]) : std::nullopt;
  if (!size) throw FormatError(Format("the entry \"{0}\" is not path#size#md5", name));
  if (!StaysInsideFolder(name) || pieces[2].find_first_of(std::string_view("/\0", 2)) != text.npos) {
    throw FormatError(Format("the entry \"{0}\" would lie outside the resource folder", name));
  }
  FileDescPtr entry = VersionManifestParser::Pools().Obtain();
  entry->N = name;
  entry->S = *size;
  entry->H = pieces[2];
  entry->RN = text;
  if (const std::string local = ResourcePaths::GetUpdateFileRelativeLocalPath(*entry);
      ResourcePaths::IsOwnFile(local)) {
    throw FormatError(
        Format("the entry \"{0}\" would be stored as {1}, which the updater keeps for itself", name, local));
  }
  return entry;
}

void WriteEntries(const VersionManifest& manifest, JsonObjectWriter& to) {
  for (const FileDescPtr& entry : manifest.Datas) to.Add(entry->N, entry->RN);
}

}  // namespace

Core::ResourcePools::ResourcePool<FileDesc>& VersionManifestParser::Pools() { return Global<EntryPool>().pool; }

VersionManifestPtr VersionManifestParser::Parse(std::string_view manifestContent) {
  return AppUpdaterHints::Instance().VmsManifestFormat ? ParseVmsManifest(manifestContent)
                                                       : ParseLegacyManifest(manifestContent);
}

VersionManifestPtr VersionManifestParser::ParseVmsManifest(std::string_view manifestContent) {
  const auto manifest = std::make_shared<VersionManifest>();
  WalkJson(manifestContent, [&](const JsonValue& value) {
    if (value.path.empty()) return value.Expect(JsonValue::Kind::Object);
    if (value.path[0] == kFileList) {
      if (value.path.size() == 1) return value.Expect(JsonValue::Kind::Object);
      return manifest->Datas.push_back(ReadEntry(value.path[1], value.Text()));
    }
    for (const auto& [key, field] : kHeaderFields) {
      if (value.path[0] == key && value.kind != JsonValue::Kind::Null) (*manifest).*field = value.Text();
    }
  });
  return manifest;
}

VersionManifestPtr VersionManifestParser::ParseLegacyManifest(std::string_view manifestContent) {
  const auto manifest = std::make_shared<VersionManifest>();
  WalkTextMembers(manifestContent, [&](const std::string& name, std::string_view text) {
    manifest->Datas.push_back(ReadEntry(name, text));
  });
  return manifest;
}

VersionManifestPtr VersionManifestParser::LoadLocal(std::string_view manifestName) {
  const std::string path = AssetsFileSystem::GetWritePath(manifestName);
  return FileExists(path) ? Parse(ReadTextFile(path)) : nullptr;
}

std::string VersionManifestParser::Serialize(const VersionManifest& manifest) {
  return AppUpdaterHints::Instance().VmsManifestFormat ? SerializeVms(manifest) : SerializeLegacy(manifest);
}

std::string VersionManifestParser::SerializeVms(const VersionManifest& manifest) {
  JsonObjectWriter document;
  for (const auto& [key, field] : kHeaderFields) document.Add(key, manifest.*field);
  document.Open(kFileList);
  WriteEntries(manifest, document);
  return std::move(document).Finish();
}

std::string VersionManifestParser::SerializeLegacy(const VersionManifest& manifest) {
  JsonObjectWriter document;
  WriteEntries(manifest, document);
  return std::move(document).Finish();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
