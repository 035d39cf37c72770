/*
 * Reads a package's settings.json into one shared record and answers questions about it. Open has
 * to run before the other functions have anything to return. It parses the file, and a reader for
 * each kind of value checks its form and reports a fault through the node it came from. The record
 * is not locked.
 */
#include "host/system/package.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "base/crypto.h"
#include "base/data_node.h"
#include "base/file.h"
#include "base/format.h"
#include "base/global.h"
#include "base/text.h"
#include "host/system/address_forms.h"

namespace Host::Package {
namespace {

using Tessaroc::DataNode;
using Tessaroc::Format;

struct Opened {
  Host::Settings settings;
  std::optional<DataNode> servers;  ///< Where settings.json gives them, to name a row at fault.
  std::string dataFolder;
  std::string persistentFolder;
};

Opened& ThePackage() { return Tessaroc::Global<Opened>(); }

std::string ReadName(const DataNode& node) {
  if (node.Text().empty()) node.Fail("is empty");
  return node.Text();
}

std::string ReadKey(const DataNode& node) {
  const std::string& key = node.Text();
  // Checked byte by byte, so an accented letter in UTF-8 fails here, and the size below equals the
  // number of characters.
  const bool printable = std::ranges::all_of(key, [](char c) { return c >= ' ' && c <= '~'; });
  if (key.size() != 16 || !printable) node.Fail("expected 16 printable ASCII characters");
  return key;
}

/// As on the device: two or more names joined by dots, each a letter followed by letters, digits and "_".
std::string ReadApplicationId(const DataNode& node) {
  const std::string text = ReadName(node);
  const std::vector<std::string_view> names = Tessaroc::Split(text, '.');
  const auto fits = [](std::string_view name) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    const auto isWordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // The test for an empty name comes first, so that name[0] exists. "com.2game" is refused for
    // its leading digit.
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) &&
           std::ranges::all_of(name, isWordCharacter);
  };
  if (names.size() < 2 || !std::ranges::all_of(names, fits))
    node.Fail(Format("expected names joined by dots, as \"com.example.game\", not \"{0}\"", text));
  return text;
}

/// A scene file inside the data folder.
std::string ReadScenePath(const DataNode& node) {
  const std::filesystem::path path(ReadName(node));
  // Compares whole pieces of the path: "Levels/../Boot.morva" is refused although it would end up
  // inside, while "a..b.morva" is accepted.
  const bool inside = path.is_relative() && std::ranges::none_of(path, [](const auto& piece) { return piece == ".."; });
  if (!inside || path.extension() != ".morva")
    node.Fail(Format("expected a scene's path inside Assets, as \"Boot.morva\", not \"{0}\"", node.Text()));
  return node.Text();
}

Tessaroc::Bytes ReadPublicKey(const DataNode& node) {
  const std::string& text = node.Text();
  Tessaroc::Bytes key;
  try {
    // A decoding error is caught here and reported at the node, which knows its place in the file.
    key = Tessaroc::Crypto::FromBase64(text);
  } catch (const Tessaroc::FormatError&) {
    node.Fail("expected Base64");
  }
  // Counts decoded bytes, which are 44 characters of Base64.
  if (key.size() != 32) node.Fail("expected a key of 32 bytes");
  return key;
}

Host::Settings ReadSettings(const DataNode& root) {
  // The settings in this list are required. The ones below go through Find and keep their defaults
  // when they are absent.
  Host::Settings settings{
      .applicationId = ReadApplicationId(root["applicationId"]),
      .version = ReadName(root["version"]),
      .firstScene = ReadScenePath(root["firstScene"]),
      .preferencesKey = ReadKey(root["preferences"]["key"]),
      .preferencesIv = ReadKey(root["preferences"]["iv"]),
  };
  if (const auto development = root.Find("development")) settings.development = development->Bool();
  if (const auto layers = root.Find("layers")) {
    // The file maps names to numbers and the settings hold the reverse: "Water": 4 puts "Water" at
    // index 4. The range given to Integer matches the valid indices.
    for (const auto& [name, layer] : layers->Members()) settings.layerNames[layer.Integer(0, kLayerCount - 1)] = name;
  }
  if (const auto contentKey = root.Find("contentKey")) settings.contentKey = ReadPublicKey(*contentKey);
  if (const auto cdn = root.Find("cdn")) {
    settings.masterCdn = AddressForms::ReadHost((*cdn)["master"]);
    settings.backupCdn = AddressForms::ReadHost((*cdn)["backup"]);
  }
  if (const auto servers = root.Find("servers")) {
    for (const auto& [name, endpoint] : servers->Members())
      settings.servers[name] = AddressForms::ReadEndpoint(endpoint);
  }
  // A misspelled optional setting would otherwise be passed over in silence.
  constexpr std::string_view kUnknown = "there is no such setting";
  // These names must keep in step with the reads above: a setting that is read but not listed here
  // would be refused.
  root.RefuseOtherMembers({"applicationId", "version", "firstScene", "preferences", "development", "layers",
                           "contentKey", "cdn", "servers"},
                          kUnknown);
  root["preferences"].RefuseOtherMembers({"key", "iv"}, kUnknown);
  if (const auto cdn = root.Find("cdn")) cdn->RefuseOtherMembers({"master", "backup"}, kUnknown);
  return settings;
}

}  // namespace

void Open(const std::string& packageFolder, const std::string& persistentFolder) {
  if (!Tessaroc::FolderExists(packageFolder)) throw Tessaroc::IoError("there is no package at " + packageFolder);
  Opened& package = ThePackage();
  const std::string path = packageFolder + "/settings.json";
  // The path goes along with the text as the name of the source.
  const DataNode root = DataNode::Parse(Tessaroc::ReadTextFile(path), path);
  package.settings = ReadSettings(root);
  package.servers = root.Find("servers");
  package.dataFolder = std::filesystem::canonical(packageFolder) / "Assets";
  // canonical fails on a path that does not exist, so the folder is made first. The stored paths
  // are absolute and free of symbolic links, except that "Assets" is appended afterwards,
  // unresolved.
  Tessaroc::MakeFolders(persistentFolder);
  package.persistentFolder = std::filesystem::canonical(persistentFolder);
}

const Host::Settings& Settings() { return ThePackage().settings; }

// For the caller that knows which servers there are, once Open has run. Each name in the file must
// be among `names`, but not the other way round; a file without servers passes.
void RefuseOtherServers(std::span<const std::string> names) {
  const std::optional<DataNode>& servers = ThePackage().servers;
  if (!servers) return;
  for (const auto& [name, endpoint] : servers->Members()) {
    if (std::ranges::find(names, name) == names.end())
      endpoint.Fail(Format("there is no server of that name; the names are {0}", Tessaroc::Join(names, ", ")));
  }
}

const std::string& DataFolder() { return ThePackage().dataFolder; }
std::string BuiltInFolder() { return DataFolder() + "/BuiltIn"; }
const std::string& PersistentFolder() { return ThePackage().persistentFolder; }

int LayerByName(std::string_view name) {
  const auto& names = Settings().layerNames;
  const auto found = std::ranges::find(names, name);
  // An empty name is turned away, as it would otherwise match the first layer without a name. The
  // position found is the layer's number.
  return name.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace Host::Package
