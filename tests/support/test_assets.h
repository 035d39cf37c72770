#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/gfx/material.h"
#include "host/gfx/mesh_renderer.h"
#include "host/scene/fields.h"

namespace Testing {

/// Data assets read from text, which can name those that were added before them.
class TestAssets {
 public:
  /// `fields` is the JSON object of the asset's fields. T must be registered.
  template <class T>
  Host::Ref<T> Add(const std::string& name, std::string_view fields = "{}") {
    return Read(name, Tessaroc::FullTypeName(typeid(T)), fields).template As<T>();
  }

  /// A shader of that name, and a material of it that is kept as "<name> material".
  Host::Ref<Host::Material> AddMaterial(const std::string& name, std::string_view passes,
                                        std::string_view properties = "{}");

  /// A unit cube in the active scene.
  Host::Ref<Host::MeshRenderer> AddCube(const std::string& name, Host::Vec3 position,
                                        const Host::Ref<Host::Material>& material);

  Host::AssetResolver Resolver() { return {this, &TestAssets::Find}; }
  Host::Ref<Host::Asset> Find(const std::string& name);

 private:
  Host::Ref<Host::Asset> Read(const std::string& name, const std::string& type, std::string_view fields);

  std::map<std::string, std::unique_ptr<Host::Asset>> m_assets;
  std::unique_ptr<Host::Mesh> m_cube;
};

/// A new object in the active scene with one component.
template <class T>
Host::Ref<T> Place(std::string name, Host::Vec3 position = {}) {
  const Host::Ref<Host::SceneObject> object = Host::SceneObject::Create(std::move(name));
  object->SetPosition(position);
  return object->AddComponent<T>();
}

}  // namespace Testing
