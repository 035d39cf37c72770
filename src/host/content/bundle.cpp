/*
 * Keeps zip files open as bundles and finds their assets by lower-cased name, and also writes such
 * files. Load and Resolve lead to Read, which extracts an entry once and keeps the asset in
 * m_loaded; reading an asset may come back through Resolve for what it refers to, in this bundle
 * or another. The open bundles share one global list, oldest first, which the constructor extends
 * and NewestWith searches from its end. MakeBundle and WriteBundle add entries in path order with
 * fixed times and attributes, so equal input gives equal bytes.
 */
#include "host/content/bundle.h"

#include <zip.h>

#include <filesystem>
#include <ranges>

#include "base/format.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "host/scene/asset_files.h"
#include "host/scene/built_in_resources.h"
#include "host/system/console.h"
#include "host/system/main_thread.h"

namespace Host {
namespace {

using Tessaroc::Bytes;
using Tessaroc::Format;
using Tessaroc::FormatError;
using Tessaroc::ToLower;

struct OpenBundles {
  std::vector<Ref<Bundle>> oldestFirst;
};

Ref<Bundle> NewestWith(std::string_view name) {
  for (const Ref<Bundle>& bundle : Tessaroc::Global<OpenBundles>().oldestFirst | std::views::reverse) {
    if (bundle && bundle->Contains(name)) return bundle;
  }
  return {};
}

// Takes over `source`: libzip owns it once it is added, and it is freed here when adding fails. A
// null source is reported with the error that its creation left in `archive`.
void AddSource(zip_t* archive, const std::string& path, zip_source_t* source) {
  // The earliest that a zip file can hold, in its own form, which no time zone affects.
  constexpr zip_uint16_t kFirstOfJanuary1980 = 1 << 5 | 1;
  if (!source) throw Tessaroc::IoError(Format("cannot put {0} into a bundle: {1}", path, zip_strerror(archive)));
  const zip_int64_t index = zip_file_add(archive, path.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    throw Tessaroc::IoError(Format("cannot put {0} into a bundle: {1}", path, zip_strerror(archive)));
  }
  // Otherwise the time of writing would go in, and equal files would give different bytes. The
  // date holds the years since 1980 from bit 9, the month from bit 5 and the day from bit 0, so 1
  // << 5 | 1 is month 1, day 1, year 0.
  zip_file_set_dostime(archive, index, 0, kFirstOfJanuary1980, 0);
  // A file's own permissions would otherwise go in, and make its bundle differ from one made in memory.
  zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, 0);
}

// The bytes are not copied, and libzip reads them only when the archive is closed, so `content`
// must live until then.
void AddFile(zip_t* archive, const std::string& path, const Bytes& content) {
  AddSource(archive, path, zip_source_buffer(archive, content.data(), content.size(), 0));
}

void Close(zip_t* archive) {
  if (zip_close(archive) != 0) {
    // Copied first, because the text belongs to the archive that is discarded next. A failed
    // zip_close leaves the archive open.
    const std::string problem = zip_strerror(archive);
    zip_discard(archive);
    throw Tessaroc::IoError(Format("cannot make a bundle: {0}", problem));
  }
}

}  // namespace

std::unique_ptr<Bundle> Bundle::Open(const std::string& path) {
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
  return std::unique_ptr<Bundle>(archive ? new Bundle(archive, path) : nullptr);
}

std::shared_ptr<BundleRequest<std::unique_ptr<Bundle>>> Bundle::OpenAsync(std::string path) {
  return RunNextFrame([path] { return Open(path); });
}

Bundle::Bundle(zip* archive, std::string path) : m_archive(archive), m_path(std::move(path)) {
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    const char* name = zip_get_name(archive, i, 0);
    // An entry without a name still takes a place, so that positions in m_paths stay the archive's
    // own indices, which Extract uses.
    m_indexByName.emplace(ToLower(m_paths.emplace_back(name ? name : "")), i);
  }
  // A second pass, since emplace keeps the first holder of a key: full paths win over short names,
  // and earlier entries over later ones. With a/Map.json at 0 and b/map.png at 1, "map" finds 0
  // and "map.png" finds 1.
  for (size_t i = 0; i < m_paths.size(); ++i) {
    const std::filesystem::path lower = ToLower(m_paths[i]);
    m_indexByName.emplace(lower.filename(), i);
    m_indexByName.emplace(lower.stem(), i);
  }
  auto& open = Tessaroc::Global<OpenBundles>().oldestFirst;
  std::erase_if(open, std::logical_not());
  open.push_back(this);
}

Bundle::~Bundle() {
  EndLife();
  zip_discard(m_archive);
}

Ref<Asset> Bundle::LoadFromAny(const std::string& name) {
  const Ref<Bundle> bundle = NewestWith(name);
  return bundle ? bundle->Load(name) : Ref<Asset>();
}

bool Bundle::Contains(std::string_view name) const { return m_indexByName.contains(ToLower(name)); }

Ref<Asset> Bundle::Load(std::string_view name) {
  Ref<Asset> asset;
  // A missing name is ruled out first, so that only a failed read reaches the guard. `asset` then
  // stays empty.
  if (Contains(name)) Console::Guard([&] { asset = &Read(name); });
  return asset;
}

std::vector<Ref<Asset>> Bundle::LoadAll() {
  std::vector<Ref<Asset>> assets;
  for (const std::string& path : m_paths) {
    if (const Ref<Asset> asset = Load(path)) assets.push_back(asset);
  }
  return assets;
}

Asset& Bundle::Read(std::string_view name) {
  const auto found = m_indexByName.find(ToLower(name));
  if (found == m_indexByName.end()) throw Tessaroc::KeyNotFoundError(Format("{0} holds no {1}", m_path, name));
  const size_t index = found->second;
  // This reference must outlast nested reads that add other entries to m_loaded, which a std::map
  // allows.
  std::unique_ptr<Asset>& asset = m_loaded[index];
  if (!asset) {
    // When reading A leads to B and B back to A, the second insert of A fails, which ends the
    // recursion. The index is taken out again even after an exception, so a later call can retry.
    if (!m_beingRead.insert(index).second) throw FormatError(m_paths[index] + ": refers to itself");
    const Tessaroc::ScopeExit done([&] { m_beingRead.erase(index); });
    asset = ReadAsset(m_paths[index], Extract(index), {this, &Bundle::Resolve});
  }
  return *asset;
}

Bytes Bundle::Extract(size_t index) const {
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(m_archive, index, 0), &zip_fclose);
  Bytes content;
  std::array<uint8_t, 64 * 1024> piece;
  // To the very end, where the checksum is compared, and without trusting the stated size.
  for (;;) {
    const zip_int64_t count = file ? zip_fread(file.get(), piece.data(), piece.size()) : -1;
    if (count < 0) throw FormatError(Format("{0}: {1} is damaged", m_path, m_paths[index]));
    if (count == 0) return content;
    Tessaroc::Append(content, std::span(piece).first(count));
  }
}

// Uses Read and not Load, so a damaged asset also fails the one that refers to it.
Ref<Asset> Bundle::Resolve(const std::string& name) {
  const Ref<Bundle> holder = Contains(name) ? Ref(this) : NewestWith(name);
  return holder ? Ref(&holder->Read(name)) : BuiltInResources::Find(name);
}

Bytes MakeBundle(const std::map<std::string, Bytes>& files) {
  if (files.empty()) throw Tessaroc::ArgumentError("a bundle needs at least one file");
  const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> memory(
      zip_source_buffer_create(nullptr, 0, 0, nullptr), &zip_source_free);
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open_from_source(memory.get(), ZIP_TRUNCATE, nullptr),
                                                         &zip_discard);
  if (!archive) throw Tessaroc::IoError("cannot make a bundle");
  // The opened archive owns one reference to the source and frees it on closing. This second one
  // keeps the finished bytes readable afterwards.
  zip_source_keep(memory.get());
  for (const auto& [path, content] : files) AddFile(archive.get(), path, content);
  if (zip_close(archive.get()) != 0)
    throw Tessaroc::IoError(Format("cannot make a bundle: {0}", zip_strerror(archive.get())));
  // A successful zip_close has already freed the archive; after a failed one, the pointer still
  // discards it.
  archive.release();

  zip_stat_t status;
  zip_source_stat(memory.get(), &status);
  Bytes bundle(status.size);
  zip_source_open(memory.get());
  zip_source_read(memory.get(), bundle.data(), bundle.size());
  zip_source_close(memory.get());
  return bundle;
}

void WriteBundle(const std::string& path, const std::map<std::string, Bytes>& files,
                 const std::map<std::string, std::string>& fromDisk) {
  if (files.empty() && fromDisk.empty()) throw Tessaroc::ArgumentError("a bundle needs at least one file");
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw Tessaroc::IoError(Format("cannot make the bundle {0}", path));
  try {
    auto inMemory = files.begin();
    auto onDisk = fromDisk.begin();
    // In the order of their paths, as MakeBundle has them.
    while (inMemory != files.end() || onDisk != fromDisk.end()) {
      // Merges two sorted maps: a and c in memory with b on disk give a, b, c. A path in both is
      // added from disk first, and adding it again then fails.
      if (onDisk == fromDisk.end() || (inMemory != files.end() && inMemory->first < onDisk->first)) {
        AddFile(archive, inMemory->first, inMemory->second);
        ++inMemory;
      } else {
        AddSource(archive, onDisk->first, zip_source_file(archive, onDisk->second.c_str(), 0, -1));
        ++onDisk;
      }
    }
  } catch (...) {
    zip_discard(archive);
    throw;
  }
  // Outside the try block, because Close discards the archive itself when it fails, and a second
  // discard would free it twice.
  Close(archive);
}

}  // namespace Host
