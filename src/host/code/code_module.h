#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>

#include "base/delegate.h"
#include "base/format.h"
#include "base/value.h"
#include "host/scene/scene_object.h"

namespace Host {

/// What a module offers under one class name.
class CodeClass {
 public:
  using Function = Tessaroc::Delegate<Tessaroc::Value(const Tessaroc::ValueList&)>;
  using Method = Tessaroc::Delegate<Tessaroc::Value(Component&, const Tessaroc::ValueList&)>;

  explicit CodeClass(std::string name) : m_name(std::move(name)) {}
  const std::string& Name() const { return m_name; }

  /// The field must last as long as the application: put it in a Global.
  template <class T>
  CodeClass& AddStaticField(std::string name, T& field) {
    m_fields[std::move(name)] = &field;
    return *this;
  }
  CodeClass& AddFunction(std::string name, Function function);
  CodeClass& AddMethod(std::string name, Method method);

  /// Null when there is no such field. Throws InvalidCastError when it is no T.
  template <class T>
  T* FindStaticField(std::string_view name) const {
    const auto found = m_fields.find(name);
    if (found == m_fields.end()) return nullptr;
    if (T* const* field = std::any_cast<T*>(&found->second)) return *field;
    throw Tessaroc::InvalidCastError(Tessaroc::Format("{0}.{1} has another type", m_name, name));
  }

  // These throw KeyNotFoundError for what is missing.
  Tessaroc::Value Call(std::string_view function, const Tessaroc::ValueList& arguments = {}) const;
  /// Calls a method of the component of exactly this class on `object`.
  Tessaroc::Value CallOn(const SceneObject& object, std::string_view method,
                         const Tessaroc::ValueList& arguments = {}) const;

 private:
  std::string m_name;
  std::map<std::string, std::any, std::less<>> m_fields;
  Tessaroc::OrderedMap<std::string, Function> m_functions;
  Tessaroc::OrderedMap<std::string, Method> m_methods;
};

/// A loaded shared object, as its entry describes it. The entry also registers the module's components and other types
/// in the usual way; its message schemas join the process's pool when it is loaded.
class CodeModule {
 public:
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  /// Adds T under its dotted name.
  template <class T>
  CodeClass& AddClass() {
    const std::string name = Tessaroc::FullTypeName(typeid(T));
    return m_classes.Set(name, CodeClass(name));
  }

  /// Throws KeyNotFoundError when there is none.
  const CodeClass& Class(std::string_view name) const;

  /// Lets a T be made, by its dotted name, wherever a Base is asked of this module.
  template <class T, class Base>
  void AddType() {
    m_factories.emplace(Tessaroc::FullTypeName(typeid(T)), Tessaroc::Factory<Base>(&Tessaroc::Construct<T, Base>));
  }

  /// Null when the module has no kind of Base with that name.
  template <class Base>
  Tessaroc::Factory<Base> FindType(const std::string& name) const {
    for (auto [each, end] = m_factories.equal_range(name); each != end; ++each) {
      if (const auto* factory = std::any_cast<Tessaroc::Factory<Base>>(&each->second)) return *factory;
    }
    return nullptr;
  }

 private:
  std::string m_name;
  Tessaroc::OrderedMap<std::string, CodeClass> m_classes;
  std::multimap<std::string, std::any> m_factories;
};

}  // namespace Host
