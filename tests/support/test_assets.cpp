/*
 * Turns short JSON texts into assets and owns them by name, handing out references. The same map
 * answers the lookups of assets read later, so whatever an asset names has to be added first.
 */
#include "support/test_assets.h"

#include "base/format.h"
#include "host/scene/asset_files.h"

namespace Testing {

using Host::Ref;
using Tessaroc::Format;

Ref<Host::Material> TestAssets::AddMaterial(const std::string& name, std::string_view passes,
                                            std::string_view properties) {
  // The shader goes first, since the material's text names it.
  Add<Host::Shader>(name, Format(R"({{"name": "{0}", "passes": {1}, "properties": {2}}})", name, passes, properties));
  return Add<Host::Material>(name + " material", Format(R"({{"shader": "{0}"}})", name));
}

Ref<Host::MeshRenderer> TestAssets::AddCube(const std::string& name, Host::Vec3 position,
                                            const Ref<Host::Material>& material) {
  if (!m_cube) m_cube = Host::Mesh::Cube();
  const auto renderer = Place<Host::MeshRenderer>(name, position);
  // All cubes share one mesh, made on first use; the renderer gets a plain pointer to it, so this
  // object must outlive the drawing.
  renderer->mesh = m_cube.get();
  renderer->material = material;
  return renderer;
}

Ref<Host::Asset> TestAssets::Find(const std::string& name) {
  const auto found = m_assets.find(name);
  return found == m_assets.end() ? nullptr : found->second.get();
}

Ref<Host::Asset> TestAssets::Read(const std::string& name, const std::string& type, std::string_view fields) {
  const std::string text = Format(R"({{"type": "{0}", "fields": {1}}})", type, fields);
  // The right side runs first, so a read that throws leaves the map as it was. Reusing a name
  // destroys the earlier asset.
  return (m_assets[name] = Host::ReadAsset(name + ".asset", Tessaroc::ToBytes(text), Resolver())).get();
}

}  // namespace Testing
