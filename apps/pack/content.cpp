/*
 * Turns a content folder and a list of code modules into BundleSource values, and later writes one
 * of them to a bundle file. ReadContent builds the code bundle first, then one per subfolder,
 * sorts them by name and checks across them for clashes, so a caller gets the full list or an
 * exception. Within a folder, a file becomes the description, bytes held in `files`, or a path
 * left in `unread`. WriteBundle takes the last two together, so the files behind `unread` must
 * stay in place until then.
 */
#include "content.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "host/code/code_runtime.h"
#include "host/content/bundle.h"
#include "host/scene/fields.h"
#include "shell/hot_update/content_steps.h"

namespace Pack {
namespace {

namespace fs = std::filesystem;
using Tessaroc::DataNode;
using Tessaroc::Format;
using Tessaroc::FormatError;

constexpr std::string_view kDescriptionName = "bundle.json";
// 2147483647 bytes still pass and one more does not. The shift is done in 64 bits, as 1 << 31 does
// not fit a 32-bit int.
constexpr uint64_t kLargestFile = (uint64_t{1} << 31) - 1;

const std::map<std::string, std::string>& NeededMembers() {
  static const std::map<std::string, std::string> neededMember{
      {".pretil", "name"}, {".morva", "objects"}, {".asset", "type"}, {".json", ""}};
  return neededMember;
}

/// Only the form can be checked here: the types are known once the game's module is loaded.
void CheckForm(const fs::path& path, Tessaroc::ByteView content) {
  const auto needed = NeededMembers().find(path.extension());
  if (needed == NeededMembers().end()) return;
  const DataNode root = DataNode::Parse(Tessaroc::AsText(content), path);
  if (!needed->second.empty()) root[needed->second];
}

void ReadDescription(const fs::path& path, BundleSource& bundle) {
  Host::Fields fields;
  fields("shipped", bundle.shipped)("labels", bundle.labels)("dependencies", bundle.dependencies);
  const DataNode root = DataNode::Parse(Tessaroc::ReadTextFile(path), path);
  fields.Read(root, {});
  for (const std::string& name : bundle.dependencies) {
    // From content/ui/bundle.json, two steps up give content, where a dependency must be a folder
    // beside ui.
    if (!fs::is_directory(path.parent_path().parent_path() / name))
      root.Fail(Format("there is no bundle \"{0}\"", name));
  }
}

BundleSource ReadBundle(const fs::path& folder, bool readAll) {
  BundleSource bundle{.name = folder.filename()};
  const auto fitsInAddress = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; };
  if (!std::ranges::all_of(bundle.name, fitsInAddress)) {
    throw FormatError(folder.string() + ": a bundle's name takes letters, digits, _ and - only");
  }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_directory()) continue;
    const std::string address = entry.path().lexically_relative(folder);
    RequireDeviceSize(entry.path(), entry.path());
    // Only the one at the top of the folder is the description: sub/bundle.json has another
    // address and is packed as an asset.
    if (address == kDescriptionName) {
      ReadDescription(entry.path(), bundle);
    } else if (!readAll && !NeededMembers().contains(entry.path().extension())) {
      bundle.unread[address] = entry.path();
    } else {
      CheckForm(entry.path(), bundle.files[address] = Tessaroc::ReadFile(entry.path()));
    }
  }
  // The description is in neither map, so a folder with nothing else is refused.
  if (bundle.files.empty() && bundle.unread.empty()) throw FormatError(folder.string() + ": holds no asset");
  return bundle;
}

BundleSource CodeBundle(const std::vector<std::string>& modules) {
  BundleSource bundle{.name = "code", .labels = {std::string(Framework::Resource::HotUpdate::HotDownload::_dllLabel)}};
  // `files` is sorted by name, so this list alone keeps the order in which the modules were given,
  // and it becomes hotfix_list.json.
  std::vector<std::string> addresses;
  for (const std::string& path : modules) {
    const Tessaroc::Bytes& image = bundle.files[addresses.emplace_back(fs::path(path).filename())] =
        Tessaroc::ReadFile(path);
    if (!Tessaroc::AsText(image).starts_with("\177ELF")) throw FormatError(path + ": is no shared object");
    // As the device would load it, so that a module that it would refuse is refused here, with the same line.
    Host::CodeRuntime::Load(image, addresses.back());
  }
  bundle.files["hotfix_list.json"] = Tessaroc::ToBytes(nlohmann::json(addresses).dump());
  bundle.files["aot_list.json"] = Tessaroc::ToBytes("[]");
  return bundle;
}

// Folders in one place have different names already, so the first check catches a folder called
// code beside the bundle of the modules. Addresses are compared over all bundles in lower case:
// UI/Logo.asset in one and ui/logo.asset in another clash, and so do two such files in one bundle.
void CheckNamesAreUnique(const std::string& content, const std::vector<BundleSource>& bundles) {
  std::set<std::string> names;
  std::map<std::string, std::string> bundleByAddress;
  for (const BundleSource& bundle : bundles) {
    if (!names.insert(bundle.name).second)
      throw FormatError(Format("{0}/{1}: that name is taken", content, bundle.name));
    std::vector<std::string> addresses;
    for (const auto& [address, bytes] : bundle.files) addresses.push_back(address);
    for (const auto& [address, path] : bundle.unread) addresses.push_back(address);
    for (const std::string& address : addresses) {
      const auto [other, isNew] = bundleByAddress.emplace(Tessaroc::ToLower(address), bundle.name);
      if (!isNew)
        throw FormatError(
            Format("{0}/{1}/{2}: {3} has that address too", content, bundle.name, address, other->second));
    }
  }
}

}  // namespace

void RequireDeviceSize(const std::string& path, const std::string& shownAs) {
  const uint64_t size = Tessaroc::FileSize(path).value_or(0);
  if (size > kLargestFile) {
    throw FormatError(Format("{0}: {1} bytes, where a device takes less than 2 GiB (2147483648 bytes)", shownAs, size));
  }
}

void WriteBundle(const std::string& content, const BundleSource& source, const std::string& path) {
  // The size is known only once the file is written, so a refused bundle is still at `path` when
  // this throws, and the caller's staging folder has to clear it away.
  Host::WriteBundle(path, source.files, source.unread);
  RequireDeviceSize(path, Format("{0}/{1}: its bundle", content, source.name));
}

std::vector<BundleSource> ReadContent(const std::string& content, const std::vector<std::string>& modules,
                                      bool readAll) {
  if (!Tessaroc::FolderExists(content)) throw Tessaroc::IoError(content + ": is no folder");
  std::vector<BundleSource> bundles;
  if (!modules.empty()) bundles.push_back(CodeBundle(modules));
  for (const fs::directory_entry& entry : fs::directory_iterator(content)) {
    if (entry.is_directory()) bundles.push_back(ReadBundle(entry.path(), readAll));
  }
  // The iterator gives folders in no fixed order; sorting makes the order of the bundles depend on
  // their names alone.
  std::ranges::sort(bundles, {}, &BundleSource::name);
  CheckNamesAreUnique(content, bundles);
  return bundles;
}

}  // namespace Pack
