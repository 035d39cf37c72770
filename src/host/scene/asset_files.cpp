/*
 * Turns the bytes of a file into an asset: the extension picks the reader, and the result is then
 * named after the file. A template builds its tree at once into a storage scene of its own. A
 * scene asset keeps the parsed nodes and the resolver instead, so a bad object in it shows up when
 * the scene is built.
 */
#include "host/scene/asset_files.h"

#include <filesystem>

#include "base/format.h"
#include "host/scene/tree_builder.h"

namespace Host {

using Tessaroc::DataNode;

namespace {

std::unique_ptr<Asset> ReadDataAsset(const DataNode& root, const AssetResolver& assets) {
  const DataNode type = root["type"];
  std::unique_ptr<DataAsset> asset = Tessaroc::TypeRegistry::Create<DataAsset>(type.Text());
  if (!asset) type.Fail(Tessaroc::Format("there is no data asset type \"{0}\"", type.Text()));
  if (const auto fields = root.Find("fields")) {
    Fields::Of(*asset).Read(*fields, {assets});
  } else {
    // A file without "fields" still has to answer for the required ones, and fails here if there
    // are any.
    Fields::Of(*asset).ReadNone(root);
  }
  try {
    // Runs after all fields are set; an Error from it is raised again at the root node, so that it
    // names the file.
    asset->OnValidate();
  } catch (const Tessaroc::Error& error) {
    root.Fail(error.what());
  }
  return asset;
}

std::unique_ptr<Asset> ReadByExtension(const std::string& fileName, Tessaroc::Bytes content,
                                       const AssetResolver& assets) {
  // Parsing waits until an extension asks for it, so the bytes of a plain file are never parsed
  // and can be moved into its asset.
  const auto parse = [&] { return DataNode::Parse(Tessaroc::AsText(content), fileName); };
  if (fileName.ends_with(".pretil")) return std::make_unique<Template>(parse(), assets);
  if (fileName.ends_with(".morva")) return std::make_unique<SceneAsset>(parse(), assets);
  if (fileName.ends_with(".asset")) return ReadDataAsset(parse(), assets);
  return std::make_unique<FileAsset>(std::move(content));
}

}  // namespace

Template::Template(const DataNode& root, AssetResolver assets) {
  TreeBuilder(m_storage).Read({root}, std::move(assets));
  m_root = m_storage.Roots().at(0);
}

SceneAsset::SceneAsset(const DataNode& root, AssetResolver assets)
    : m_objects(root["objects"].Items()), m_assets(std::move(assets)) {}

std::unique_ptr<Scene> SceneAsset::Build() const {
  auto scene = std::make_unique<Scene>(Name());
  TreeBuilder(*scene).Read(m_objects, m_assets);
  return scene;
}

std::unique_ptr<Asset> ReadAsset(const std::string& fileName, Tessaroc::Bytes content, const AssetResolver& assets) {
  std::unique_ptr<Asset> asset = ReadByExtension(fileName, std::move(content), assets);
  // Only the last extension goes: "Props/Door.v2.pretil" gives "Door.v2".
  asset->SetName(std::filesystem::path(fileName).stem());
  return asset;
}

}  // namespace Host
