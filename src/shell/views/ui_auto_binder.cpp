/*
 * Resolves a saved table of objects and components, so that callers can fetch them by position.
 * Reading an element takes its object first and then finds the listed components on it by type
 * name. Lookups by index share one range check that throws.
 */
#include "shell/views/ui_auto_binder.h"

#include "base/format.h"

namespace Framework::XUI {
namespace {

using Host::Component;
using Host::Ref;
using Host::SceneObject;

template <class T>
const T& At(const std::vector<T>& list, int index) {
  // With three entries, 0 to 2 pass, while -1 and 3 throw.
  if (index < 0 || index >= std::ssize(list)) {
    throw Tessaroc::ArgumentOutOfRangeError(Tessaroc::Format("the binder has no entry {0}", index));
  }
  return list[index];
}

// Compares the dynamic type, so the name of a base class does not match. The first match wins:
// with two components of one type, the second cannot be named.
Ref<Component> ComponentNamed(const SceneObject& object, const Tessaroc::DataNode& type) {
  for (const Ref<Component>& each : object.GetComponents<Component>()) {
    const Component& component = *each;
    if (Tessaroc::FullTypeName(typeid(component)) == type.Text()) return each;
  }
  type.Fail("the target has no such component");
}

}  // namespace

Ref<Component> UIOpElement::GetComponentByIndex(int index) const { return At(componentList, index); }

void UIOpElement::Read(const Tessaroc::DataNode& node, const Host::FieldLinks& links) {
  // The target has to be read first, because the component names are looked up on it. Their order
  // in the node becomes the index that GetComponentByIndex takes.
  Host::Detail::ReadField(target, node["m_Target"], links);
  for (const Tessaroc::DataNode& type : node["m_ComponentList"].Items())
    componentList.push_back(ComponentNamed(*target, type));
}

void UIOpElement::Describe(Host::Fields& fields) { fields("m_Target", target)("m_ComponentList", componentList); }

bool UIAutoBinder::HasSavedObject(const Ref<SceneObject>& object) const {
  return std::ranges::count(opElementList, object, &UIOpElement::target) > 0;
}

bool UIAutoBinder::HasSavedComponent(const Ref<SceneObject>& object, const Ref<Component>& component) const {
  return std::ranges::any_of(opElementList, [&](const UIOpElement& element) {
    return element.target == object && std::ranges::count(element.componentList, component) > 0;
  });
}

Ref<SceneObject> UIAutoBinder::GetObjectByIndex(int index) const { return At(opElementList, index).target; }

Ref<Component> UIAutoBinder::GetComponentByIndexs(int element, int component) const {
  return At(opElementList, element).GetComponentByIndex(component);
}

void UIAutoBinder::Describe(Host::Fields& fields) { fields("m_OpElementList", opElementList); }

}  // namespace Framework::XUI
