#include "host/system/package.h"

#include <algorithm>
#include <filesystem>

#include "base/crypto.h"
#include "base/data_node.h"
#include "base/file.h"
#include "base/format.h"
#include "base/global.h"
#include "base/text.h"

namespace Host::Package {
namespace {

using Tessaroc::DataNode;
using Tessaroc::Format;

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

bool IsHostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

/// "host", or "host:port" when `portNeeded`. A host is a name, an IPv4 address, or an IPv6 one in brackets.
bool IsHostAndPort(std::string_view text, bool portNeeded) {
  const size_t hostEnd = text.starts_with('[') ? text.find(']') + 1 : std::min(text.find(':'), text.size());
  const std::string_view host = text.substr(0, hostEnd);
  const std::string_view rest = text.substr(hostEnd);
  const bool hostFits =
      host.starts_with('[') ? host.size() > 2 : !host.empty() && std::ranges::all_of(host, IsHostCharacter);
  if (rest.empty()) return hostFits && !portNeeded;
  const std::string_view digits = rest.substr(1);
  const bool allDigits = !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
  const auto port = rest.starts_with(':') && allDigits ? Tessaroc::ParseNumber<int>(digits) : std::nullopt;
  return hostFits && port && *port >= 1 && *port <= 65535;
}

/// The CDN's host as it stands in the content's addresses, which a swap replaces: without a scheme or a path.
std::string ReadHost(const DataNode& node) {
  if (!IsHostAndPort(ReadName(node), false))
    node.Fail(Format("expected a host and an optional port, as \"cdn.example:8080\", not \"{0}\"", node.Text()));
  return node.Text();
}

std::string ReadEndpoint(const DataNode& node) {
  constexpr std::string_view kScheme = "tcp://";
  const std::string text = ReadName(node);
  if (!text.starts_with(kScheme) || !IsHostAndPort(std::string_view(text).substr(kScheme.size()), true))
    node.Fail(Format("expected \"tcp://host:port\", not \"{0}\"", text));
  return text;
}

/// As on the device: two or more names joined by dots, each a letter followed by letters, digits and "_".
std::string ReadApplicationId(const DataNode& node) {
  const std::string text = ReadName(node);
  const std::vector<std::string_view> names = Tessaroc::Split(text, '.');
  const auto fits = [](std::string_view name) {
    const auto isWordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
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
  const bool inside = path.is_relative() && std::ranges::none_of(path, [](const auto& piece) { return piece == ".."; });
  if (!inside || path.extension() != ".morva")
    node.Fail(Format("expected a scene's path inside Assets, as \"Boot.morva\", not \"{0}\"", node.Text()));
  return node.Text();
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
      .applicationId = ReadApplicationId(root["applicationId"]),
      .version = ReadName(root["version"]),
      .firstScene = ReadScenePath(root["firstScene"]),
      .preferencesKey = ReadKey(root["preferences"]["key"]),
      .preferencesIv = ReadKey(root["preferences"]["iv"]),
  };
  if (const auto development = root.Find("development")) settings.development = development->Bool();
  if (const auto layers = root.Find("layers")) {
    for (const auto& [name, layer] : layers->Members()) settings.layerNames[layer.Integer(0, kLayerCount - 1)] = name;
  }
  if (const auto contentKey = root.Find("contentKey")) settings.contentKey = ReadPublicKey(*contentKey);
  if (const auto cdn = root.Find("cdn")) {
    settings.masterCdn = ReadHost((*cdn)["master"]);
    settings.backupCdn = ReadHost((*cdn)["backup"]);
  }
  if (const auto servers = root.Find("servers")) {
    for (const auto& [name, endpoint] : servers->Members()) settings.servers[name] = ReadEndpoint(endpoint);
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
