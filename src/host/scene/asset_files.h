#pragma once

#include <memory>
#include <string>

#include "host/scene/fields.h"
#include "host/scene/scene.h"

// Every reader here throws a FormatError that names the file and the place.
namespace Host {

/// A stored tree of objects (".pretil") that never runs itself. Copies outlive it.
class Template final : public Asset {
 public:
  Template(const Tessaroc::DataNode& root, AssetResolver assets);

  const Ref<SceneObject>& Root() const { return m_root; }
  Ref<SceneObject> Instantiate(const Ref<SceneObject>& parent = {}) const { return m_root->Instantiate(parent); }

 private:
  Scene m_storage{""};
  Ref<SceneObject> m_root;
};

/// A scene file (".morva"). Its objects are read, and the resolver is asked, at each Build.
class SceneAsset final : public Asset {
 public:
  SceneAsset(const Tessaroc::DataNode& root, AssetResolver assets);

  /// The scene to hand to Scenes::Load.
  std::unique_ptr<Scene> Build() const;

 private:
  std::vector<Tessaroc::DataNode> m_objects;
  AssetResolver m_assets;
};

/// Makes the asset that a file holds, by its extension: ".pretil", ".morva", ".asset" for a DataAsset, any other for a
/// FileAsset. Its name is the file's, without folder and extension.
std::unique_ptr<Asset> ReadAsset(const std::string& fileName, Tessaroc::Bytes content,
                                 const AssetResolver& assets = {});

}  // namespace Host
