#include "host/code/code_module.h"

namespace Host {

using Tessaroc::Format;
using Tessaroc::KeyNotFoundError;
using Tessaroc::Value;
using Tessaroc::ValueList;

CodeClass& CodeClass::AddFunction(std::string name, Function function) {
  m_functions.Set(name, std::move(function));
  return *this;
}

CodeClass& CodeClass::AddMethod(std::string name, Method method) {
  m_methods.Set(name, std::move(method));
  return *this;
}

Value CodeClass::Call(std::string_view function, const ValueList& arguments) const {
  const Function* found = m_functions.Find(function);
  if (!found) throw KeyNotFoundError(Format("{0} has no function {1}", m_name, function));
  return (*found)(arguments);
}

Value CodeClass::CallOn(const SceneObject& object, std::string_view method, const ValueList& arguments) const {
  const Method* found = m_methods.Find(method);
  if (!found) throw KeyNotFoundError(Format("{0} has no method {1}", m_name, method));
  for (const Ref<Component>& each : object.GetComponents<Component>()) {
    Component& component = *each;
    if (Tessaroc::FullTypeName(typeid(component)) == m_name) return (*found)(component, arguments);
  }
  throw KeyNotFoundError(Format("\"{0}\" has no {1}", object.Name(), m_name));
}

const CodeClass& CodeModule::Class(std::string_view name) const {
  if (const CodeClass* found = m_classes.Find(name)) return *found;
  throw KeyNotFoundError(Format("the module {0} has no class {1}", m_name, name));
}

}  // namespace Host
