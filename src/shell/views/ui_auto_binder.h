#pragma once

#include <vector>

#include "host/scene/fields.h"

namespace Framework::XUI {

/// Marks a field that an editor's binder fills. It does nothing at run time.
template <class T>
using AutoBinderSerializeFieldAttribute = T;

/// An object of a view, and those of its components that generated code uses.
struct UIOpElement {
  /// Throws ArgumentOutOfRangeError.
  Host::Ref<Host::Component> GetComponentByIndex(int index) const;

  /// A file names each component by its type.
  void Read(const Tessaroc::DataNode& node, const Host::FieldLinks& links);
  void Describe(Host::Fields& fields);
  static std::string_view FileForm() {
    return "{m_Target: \"#id\" of an object, m_ComponentList: its components' types}";
  }

  Host::Ref<Host::SceneObject> target;
  std::vector<Host::Ref<Host::Component>> componentList;
};

/// Lets a generated binding fetch a view's objects and components by index.
class UIAutoBinder final : public Host::Component {
 public:
  bool HasSavedObject(const Host::Ref<Host::SceneObject>& object) const;
  bool HasSavedComponent(const Host::Ref<Host::SceneObject>& object, const Host::Ref<Host::Component>& component) const;

  // These throw ArgumentOutOfRangeError.
  Host::Ref<Host::SceneObject> GetObjectByIndex(int index) const;
  Host::Ref<Host::Component> GetComponentByIndexs(int element, int component) const;

  void Describe(Host::Fields& fields) override;

  std::vector<UIOpElement> opElementList;
};

}  // namespace Framework::XUI
