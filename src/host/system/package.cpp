#include "host/system/package.h"

#include <algorithm>
#include <filesystem>

#include "base/crypto.h"
#include "base/data_node.h"
#include "base/file.h"
#include "base/global.h"

namespace Host::Package {
namespace {

using Tessaroc::DataNode;

struct Opened {
  Host::Settings settings;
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
  const bool printable = std::ranges::all_of(key, [](char c) { return c >= ' ' && c <= '~'; });
  if (key.size() != 16 || !printable) node.Fail("expected 16 printable ASCII characters");
  return key;
}

Tessaroc::Bytes ReadPublicKey(const DataNode& node) {
  const std::string& text = node.Text();
  Tessaroc::Bytes key;
  try {
    key = Tessaroc::Crypto::FromBase64(text);
  } catch (const Tessaroc::FormatError&) {
    node.Fail("expected Base64");
  }
  if (key.size() != 32) node.Fail("expected a key of 32 bytes");
  return key;
}

Host::Settings ReadSettings(const std::string& path) {
  const DataNode root = DataNode::Parse(Tessaroc::ReadTextFile(path), path);
  Host::Settings settings{
      .applicationId = ReadName(root["applicationId"]),
      .version = ReadName(root["version"]),
      .firstScene = ReadName(root["firstScene"]),
      .preferencesKey = ReadKey(root["preferences"]["key"]),
      .preferencesIv = ReadKey(root["preferences"]["iv"]),
  };
  if (const auto development = root.Find("development")) settings.development = development->Bool();
  if (const auto layers = root.Find("layers")) {
    for (const auto& [name, layer] : layers->Members()) settings.layerNames[layer.Integer(0, kLayerCount - 1)] = name;
  }
  if (const auto contentKey = root.Find("contentKey")) settings.contentKey = ReadPublicKey(*contentKey);
  if (const auto cdn = root.Find("cdn")) {
    settings.masterCdn = ReadName((*cdn)["master"]);
    settings.backupCdn = ReadName((*cdn)["backup"]);
  }
  if (const auto servers = root.Find("servers")) {
    for (const auto& [name, endpoint] : servers->Members()) settings.servers[name] = ReadName(endpoint);
  }
  // A misspelled optional setting would otherwise be passed over in silence.
  constexpr std::string_view kUnknown = "there is no such setting";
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
  package.settings = ReadSettings(packageFolder + "/settings.json");
  package.dataFolder = std::filesystem::canonical(packageFolder) / "Assets";
  Tessaroc::MakeFolders(persistentFolder);
  package.persistentFolder = std::filesystem::canonical(persistentFolder);
}

const Host::Settings& Settings() { return ThePackage().settings; }
const std::string& DataFolder() { return ThePackage().dataFolder; }
std::string BuiltInFolder() { return DataFolder() + "/BuiltIn"; }
const std::string& PersistentFolder() { return ThePackage().persistentFolder; }

int LayerByName(std::string_view name) {
  const auto& names = Settings().layerNames;
  const auto found = std::ranges::find(names, name);
  return name.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace Host::Package
