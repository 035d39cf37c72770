/*
 * Makes trees from parsed data or from an existing tree, in two passes, because a reference may
 * point to something made later. Read makes all objects and components first, noting ids in
 * `m_links` and putting fields aside, then reads those fields. Copy takes fields over at once and
 * afterwards turns their references to the new tree by means of `m_counterparts`. Both list the
 * components in `m_components` and end by calling OnValidate on them.
 */
#include "host/scene/tree_builder.h"

#include "base/errors.h"
#include "base/format.h"
#include "host/scene/detail/hook_guard.h"
#include "host/system/console.h"
#include "host/system/package.h"

namespace Host {

using Tessaroc::DataNode;
using Tessaroc::Format;

namespace {

template <class T>
T ReadValue(const DataNode& node) {
  T value{};
  Detail::ReadField(value, node, {});
  return value;
}

int ReadLayer(const DataNode& node) {
  // A layer may be given as a number or by name, and a negative index from the lookup means that
  // the name is unknown.
  if (!node.IsText()) return static_cast<int>(node.Integer(0, kLayerCount - 1));
  const int layer = Package::LayerByName(node.Text());
  if (layer < 0) node.Fail(Format("there is no layer \"{0}\"", node.Text()));
  return layer;
}

/// Long files are easier searched by names than by the indices of the place.
std::string PathOf(const SceneObject& object) {
  const Ref<SceneObject> parent = object.Parent();
  return parent ? PathOf(*parent) + "/" + object.Name() : object.Name();
}

// Throws the same type of error again with the object's path added, so callers still catch a
// FormatError.
[[noreturn]] void FailIn(const SceneObject& object, const Tessaroc::FormatError& error) {
  throw Tessaroc::FormatError(Format("{0} (object \"{1}\")", error.what(), PathOf(object)));
}

}  // namespace

void TreeBuilder::Read(const std::vector<DataNode>& roots, AssetResolver assets) {
  m_links.assets = std::move(assets);
  for (const DataNode& root : roots) ReadObject(root, nullptr);
  // By now the objects of all roots exist and their ids are known, so a field in the first root
  // can refer to an object in the last.
  for (const auto& [component, node] : m_unreadFields) {
    try {
      Fields::Of(*component).Read(node, m_links);
    } catch (const Tessaroc::FormatError& error) {
      FailIn(component->Owner(), error);
    }
  }
  Validate();
}

void TreeBuilder::ReadObject(const DataNode& node, SceneObject* parent) {
  // The name is read ahead of the other members because Make needs it, which is why ReadProperty
  // passes over "name" and "children".
  SceneObject& object = SceneObject::Make(node["name"].Text(), m_scene, parent);
  try {
    for (const auto& [name, value] : node.Members()) ReadProperty(object, name, value);
  } catch (const Tessaroc::FormatError& error) {
    FailIn(object, error);
  }
  // Children are read outside the try block. An error in a grandchild is thus given one path, its
  // own, and not another from each object above it.
  if (const auto children = node.Find("children")) {
    for (const DataNode& child : children->Items()) ReadObject(child, &object);
  }
}

void TreeBuilder::ReadProperty(SceneObject& object, const std::string& name, const DataNode& value) {
  if (name == "id") {
    // Ids share one map over all roots of a Read, so the same id in two roots fails as well.
    if (!m_links.objects.emplace(value.Text(), &object).second) value.Fail("another object has this id");
  } else if (name == "active") {
    object.m_activeSelf = value.Bool();
  } else if (name == "layer") {
    object.SetLayer(ReadLayer(value));
  } else if (name == "position") {
    object.SetLocalPosition(ReadValue<Vec3>(value));
  } else if (name == "rotation") {
    object.SetLocalRotation(ReadValue<Quat>(value));
  } else if (name == "scale") {
    object.SetLocalScale(ReadValue<Vec3>(value));
  } else if (name == "components") {
    for (const DataNode& component : value.Items()) ReadComponent(object, component);
  } else if (name != "name" && name != "children") {
    value.Fail("an object has no such property");
  }
}

void TreeBuilder::ReadComponent(SceneObject& object, const DataNode& node) {
  const DataNode type = node["type"];
  const auto factory = Tessaroc::TypeRegistry::Find<Component>(type.Text());
  if (!factory) type.Fail(Format("there is no component type \"{0}\"", type.Text()));
  Component& component = object.Attach(factory);
  m_components.push_back(&component);
  for (const auto& [name, value] : node.Members()) {
    if (name == "enabled") {
      component.m_enabled = value.Bool();
    } else if (name == "fields") {
      m_unreadFields.emplace_back(&component, value);
    } else if (name != "type") {
      value.Fail("a component has no such property");
    }
  }
  // Without fields there are no links to wait for, so this need not be put off to the second pass.
  if (!node.Find("fields")) Fields::Of(component).ReadNone(node);
}

SceneObject& TreeBuilder::Copy(const SceneObject& original) {
  SceneObject& copy = CopyObject(original, nullptr);
  // Remapping waits for the whole tree: a component on the root may refer to one on a child, whose
  // counterpart is known only after the recursion.
  for (const Ref<Component>& component : m_components) Fields::Of(*component).Remap(m_counterparts);
  Validate();
  return copy;
}

SceneObject& TreeBuilder::CopyObject(const SceneObject& original, SceneObject* parent) {
  SceneObject& copy = SceneObject::Make(original.m_name, m_scene, parent);
  m_counterparts[&original] = &copy;
  copy.m_activeSelf = original.m_activeSelf;
  copy.m_layer = original.m_layer;
  copy.SetLocalPosition(original.LocalPosition());
  copy.SetLocalRotation(original.LocalRotation());
  copy.SetLocalScale(original.LocalScale());
  for (const auto& source : original.m_components) {
    Component& component = copy.Attach(source->m_factory);
    component.m_enabled = source->m_enabled;
    Fields::Of(component).CopyFrom(Fields::Of(*source));
    m_counterparts[source.get()] = &component;
    m_components.push_back(&component);
  }
  for (const auto& child : original.m_children) CopyObject(*child, &copy);
  return copy;
}

void TreeBuilder::Validate() {
  for (const Ref<Component>& component : m_components) {
    // An earlier OnValidate may have destroyed this component, so the Ref is tested right before
    // the call.
    if (component) Detail::GuardHook(*component, "OnValidate", [&] { component->OnValidate(); });
  }
}

}  // namespace Host
