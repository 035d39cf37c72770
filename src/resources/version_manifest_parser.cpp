/*
 * Turns manifest text into entries and back, in one of two JSON layouts that a hint chooses. Both
 * parsers walk the document and hand each name and its "path#size#md5" text to ReadEntry, which
 * checks them, takes an equal entry over from the `sharing` manifest or fills one from the pool,
 * and refuses a place that the updater keeps for itself. Entries may therefore belong to several
 * manifests at once, so a change to one in place would show in all of them. The writers put out
 * the names and the texts as they were read.
 */
#include "resources/version_manifest_parser.h"

#include <boost/unordered/unordered_flat_map.hpp>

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
// ParseVmsManifest and SerializeVms both go by this table, so a row added here is read and written
// alike.
constexpr std::pair<std::string_view, std::string VersionManifest::*> kHeaderFields[] = {
    {"cdn_address", &VersionManifest::CdnAddress},
    {"remote_address", &VersionManifest::RemoteAddress},
    {"crypt_compress_magic", &VersionManifest::CryptCompressMagic},
};

struct EntryPool {
  Core::ResourcePools::ResourcePool<FileDesc> pool{[] { return std::make_shared<FileDesc>(); }};
};

/// The entries of another manifest, found by name. Manifests as a rule list their entries in one order, so the one
/// after the last found is tried first, and the name index is built only at the first miss.
class SharedEntries {
 public:
  explicit SharedEntries(const VersionManifest* from) : m_from(from ? &from->Datas : nullptr) {}

  /// The entry with these fields, or null.
  FileDescPtr Find(std::string_view name, int32_t size, std::string_view md5, std::string_view text) {
    if (!m_from) return nullptr;
    // All four fields must agree. An entry whose file has changed gets an object of its own, and
    // the other manifest keeps the old one.
    const auto matches = [&](size_t at) {
      const FileDesc& entry = *(*m_from)[at];
      return entry.N == name && entry.RN == text && entry.S == size && entry.H == md5;
    };
    size_t at = m_next;
    // With a, b, c, d there and a, c, d here, "a" is found at 0 and "c" misses at 1, so the index
    // is built and gives 2; "d" is then met at 3 without a lookup. A name whose fields have
    // changed leaves m_next where it was, and the next match moves it on.
    if (at >= m_from->size() || !matches(at)) {
      if (m_byName.empty()) Index();
      const auto found = m_byName.find(name);
      if (found == m_byName.end() || !matches(found->second)) return nullptr;
      at = found->second;
    }
    m_next = at + 1;
    return (*m_from)[at];
  }

 private:
  void Index() {
    m_byName.reserve(m_from->size());
    // The keys are views into the entries' own names, so the other manifest must stay alive and
    // unchanged during the parse. Of two entries with one name the first is indexed; the second
    // can still be met in its turn.
    for (size_t at = 0; at < m_from->size(); ++at) m_byName.emplace((*m_from)[at]->N, at);
  }

  const FileDescList* m_from;
  size_t m_next = 0;
  boost::unordered_flat_map<std::string_view, size_t> m_byName;
};

FileDescPtr ReadEntry(std::string_view key, std::string_view text, SharedEntries& shared) {
  const std::string_view name = Trim(key);
  const auto pieces = Split(text, '#');
  // "ui/a.png#120#9e1f" gives size 120 and MD5 "9e1f". Pieces after the third are not looked at,
  // but stay in RN with the rest of the text. A size beyond 32 bits fails like one that is no
  // number.
  const auto size = pieces.size() >= 3 ? ParseNumber<int32_t>(pieces[1]) : std::nullopt;
  if (!size) throw FormatError(Format("the entry \"{0}\" is not path#size#md5", name));
  // The MD5 becomes part of the local file name, so a slash in it would lead to another folder and
  // a zero byte would cut the path short. The view is given its length because a plain literal
  // would end at that zero.
  if (!StaysInsideFolder(name) || pieces[2].find_first_of(std::string_view("/\0", 2)) != text.npos) {
    throw FormatError(Format("the entry \"{0}\" would lie outside the resource folder", name));
  }
  FileDescPtr entry = shared.Find(name, *size, pieces[2], text);
  if (!entry) {
    entry = VersionManifestParser::Pools().Obtain();
    entry->N = name;
    entry->S = *size;
    entry->H = pieces[2];
    entry->RN = text;
  }
  // Asked of the path in the end, not of the name, since the data root and the hints shape it. For
  // the same reason a shared entry is checked again, although its own manifest has accepted it
  // once.
  if (const std::string local = ResourcePaths::GetUpdateFileRelativeLocalPath(*entry);
      ResourcePaths::IsOwnFile(local)) {
    throw FormatError(
        Format("the entry \"{0}\" would be stored as {1}, which the updater keeps for itself", name, local));
  }
  return entry;
}

void WriteEntries(const VersionManifest& manifest, JsonObjectWriter& to) {
  // Quotes, colon and comma; only names that need escapes take more.
  constexpr size_t kPunctuation = 6;
  size_t size = 0;
  // Summed up before writing, so that the buffer need not grow on the way: a name of 10 bytes with
  // a text of 40 counts as 56.
  for (const FileDescPtr& entry : manifest.Datas) size += entry->N.size() + entry->RN.size() + kPunctuation;
  to.Reserve(size + kPunctuation);
  for (const FileDescPtr& entry : manifest.Datas) to.Add(entry->N, entry->RN);
}

}  // namespace

// ReadEntry takes its new entries from here, and VersionManifest gives back those that have no
// other holder.
Core::ResourcePools::ResourcePool<FileDesc>& VersionManifestParser::Pools() { return Global<EntryPool>().pool; }

VersionManifestPtr VersionManifestParser::Parse(std::string_view manifestContent, const VersionManifest* sharing) {
  // Serialize goes by the same hint, so a manifest written under one setting must be read under
  // the same one.
  return AppUpdaterHints::Instance().VmsManifestFormat ? ParseVmsManifest(manifestContent, sharing)
                                                       : ParseLegacyManifest(manifestContent, sharing);
}

VersionManifestPtr VersionManifestParser::ParseVmsManifest(std::string_view manifestContent,
                                                           const VersionManifest* sharing) {
  const auto manifest = std::make_shared<VersionManifest>();
  SharedEntries shared(sharing);
  WalkJson(manifestContent, [&](const JsonValue& value) {
    // The root comes with an empty path, so this must stand before the first use of path[0].
    if (value.path.empty()) return value.Expect(JsonValue::Kind::Object);
    if (value.path[0] == kFileList) {
      if (value.path.size() == 1) return value.Expect(JsonValue::Kind::Object);
      return manifest->Datas.push_back(ReadEntry(value.path[1], value.Text(), shared));
    }
    for (const auto& [key, field] : kHeaderFields) {
      // A null leaves the field empty, and a member that is in no row of the table is passed over.
      if (value.path[0] == key && value.kind != JsonValue::Kind::Null) (*manifest).*field = value.Text();
    }
  });
  return manifest;
}

VersionManifestPtr VersionManifestParser::ParseLegacyManifest(std::string_view manifestContent,
                                                              const VersionManifest* sharing) {
  const auto manifest = std::make_shared<VersionManifest>();
  SharedEntries shared(sharing);
  // Here the document itself is the list of files, so the three header fields stay empty.
  WalkTextMembers(manifestContent, [&](const std::string& name, std::string_view text) {
    manifest->Datas.push_back(ReadEntry(name, text, shared));
  });
  return manifest;
}

VersionManifestPtr VersionManifestParser::LoadLocal(std::string_view manifestName, const VersionManifest* sharing) {
  const std::string path = AssetsFileSystem::GetWritePath(manifestName);
  // Null means that there is no such file. A damaged one throws, unlike a damaged map in
  // UpdateResMapParser::ReadStored.
  return FileExists(path) ? Parse(ReadTextFile(path), sharing) : nullptr;
}

Bytes VersionManifestParser::Serialize(const VersionManifest& manifest) {
  return AppUpdaterHints::Instance().VmsManifestFormat ? SerializeVms(manifest) : SerializeLegacy(manifest);
}

Bytes VersionManifestParser::SerializeVms(const VersionManifest& manifest) {
  JsonObjectWriter document;
  // The header goes first, since what is added after Open lands inside the file list.
  for (const auto& [key, field] : kHeaderFields) document.Add(key, manifest.*field);
  document.Open(kFileList);
  WriteEntries(manifest, document);
  return std::move(document).Finish();
}

Bytes VersionManifestParser::SerializeLegacy(const VersionManifest& manifest) {
  JsonObjectWriter document;
  // This layout has no place for the header fields, so whatever they hold is lost in it.
  WriteEntries(manifest, document);
  return std::move(document).Finish();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
