#pragma once

#include <vector>

#include "host/scene/fields.h"

namespace Host {

/// Builds trees in a scene that is not loaded, so that no hook but OnValidate runs before all fields are set.
/// One builder does one job.
class TreeBuilder {
 public:
  explicit TreeBuilder(Scene& scene) : m_scene(scene) {}

  /// The roots may refer to one another's objects.
  void Read(const std::vector<Tessaroc::DataNode>& roots, AssetResolver assets);

  SceneObject& Copy(const SceneObject& original);

 private:
  void ReadObject(const Tessaroc::DataNode& node, SceneObject* parent);
  void ReadProperty(SceneObject& object, const std::string& name, const Tessaroc::DataNode& value);
  void ReadComponent(SceneObject& object, const Tessaroc::DataNode& node);
  SceneObject& CopyObject(const SceneObject& original, SceneObject* parent);
  void Validate();

  Scene& m_scene;
  std::vector<Ref<Component>> m_components;
  std::vector<std::pair<Component*, Tessaroc::DataNode>> m_unreadFields;
  FieldLinks m_links;
  Counterparts m_counterparts;
};

}  // namespace Host
