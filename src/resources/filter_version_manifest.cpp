/*
 * Parses filters that assign files to packs, holds one per filter type in a global slot, and
 * diverts deferred files to a sink. InitFilterVersionManifest replaces a slot with a newly parsed
 * manifest, and CheckPartialFilter looks a file up in the filter in force. The slots and the sink
 * sit in one global without a lock.
 */
#include "resources/filter_version_manifest.h"

#include "base/format.h"
#include "base/text.h"
#include "resources/app_updater_hints.h"
#include "resources/json_walk.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

using Parser = FilterVersionManifestParser;

struct Filters {
  std::array<Parser::Slot, 3> slots;
  Parser::DeferredFileSink sink;
};

Parser::Slot& SlotOf(FilterManifestType type) { return Global<Filters>().slots[static_cast<size_t>(type)]; }

}  // namespace

std::string FilterFileDesc::RN() const { return Format("{0}#{1}", type, AssetPackName); }

Parser::Slot& Parser::PackagePartialFilterManifest() { return SlotOf(FilterManifestType::PackagePartialFilter); }
Parser::Slot& Parser::RemotePartialFilterManifest() { return SlotOf(FilterManifestType::RemotePartialFilter); }
Parser::Slot& Parser::PackageGoogleFilterManifest() { return SlotOf(FilterManifestType::PackageGoogleFilter); }

Parser::Slot Parser::FilterManifest() {
  return RemotePartialFilterManifest() ? RemotePartialFilterManifest() : PackagePartialFilterManifest();
}

void Parser::InitFilterVersionManifest(std::string_view manifestContent, FilterManifestType filterManifestType) {
  // The type indexes the slots, so a value outside the enum is ignored here, before anything is
  // parsed.
  if (static_cast<size_t>(filterManifestType) >= Global<Filters>().slots.size()) return;
  SlotOf(filterManifestType) = std::make_shared<FilterVersionManifest>(Parse(manifestContent));
}

void Parser::InitFilterVersionManifest(ByteView bytes, FilterManifestType filterManifestType) {
  InitFilterVersionManifest(AsText(bytes), filterManifestType);
}

FilterVersionManifest Parser::Parse(std::string_view manifestContent) {
  FilterVersionManifest manifest;
  WalkTextMembers(manifestContent, [&](const std::string& name, std::string_view text) {
    const auto pieces = Split(text, '#');
    // "3#ui" gives mode 3 and pack "ui"; a third piece is ignored, and a missing "#" or a mode
    // that is no number throws.
    const auto type = pieces.size() >= 2 ? ParseNumber<int32_t>(pieces[0]) : std::nullopt;
    if (!type) throw FormatError(Format("the filter entry \"{0}\" is not mode#pack", name));
    const FilterFileDesc entry{std::string(Trim(name)), *type, std::string(pieces[1])};
    // Names are compared after trimming, so " a" and "a" count as the same file, which may have
    // one pack only.
    if (!manifest.mFilterFileDscsDic.emplace(entry.N, entry).second) {
      throw FormatError(Format("the filter names \"{0}\" twice", entry.N));
    }
    // Datas keeps the document's order, which Serialize writes back.
    manifest.Datas.push_back(entry);
    manifest.mDeliveryFilterFileDscsDic[entry.assetDeliveryMode()][entry.AssetPackName].push_back(entry);
  });
  return manifest;
}

Bytes Parser::Serialize(const FilterVersionManifest& manifest) {
  JsonObjectWriter document;
  for (const FilterFileDesc& entry : manifest.Datas) document.Add(entry.N, entry.RN());
  return std::move(document).Finish();
}

bool Parser::CheckPartialFilter(const FileDesc& fileDesc) {
  // Holds its own reference, so the entry found stays alive even if the sink replaces the filter.
  const Slot filter = FilterManifest();
  if (!filter || !AppUpdaterHints::Instance().EnablePartialDownLoad) return false;
  const auto found = filter->mFilterFileDscsDic.find(fileDesc.N);
  if (found == filter->mFilterFileDscsDic.end()) return false;
  Global<Filters>().sink(found->second.AssetPackName, fileDesc.Clone());
  return true;
}

void Parser::SetDeferredFileSink(DeferredFileSink sink) { Global<Filters>().sink = std::move(sink); }

}  // namespace Tessaroc::AppUpdaterLib::Runtime
