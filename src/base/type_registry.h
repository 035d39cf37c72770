#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/global.h"
#include "base/type_name.h"

namespace Tessaroc {

template <class Base>
using Factory = std::unique_ptr<Base> (*)();

template <class T, class Base>
std::unique_ptr<Base> Construct() {
  return std::unique_ptr<Base>(Access::New<T>());
}

/// Makes objects from the type names that files and downloaded code give. Each library registers its types in its
/// RegisterTypes function. Main thread only.
class TypeRegistry {
 public:
  /// Lets a T be made under `name` wherever a Base is asked for. A later registration replaces an earlier one.
  template <class T, class Base>
  static void Register(std::string name = FullTypeName(typeid(T))) {
    Global<Table<Base>>().factories[std::move(name)] = &Construct<T, Base>;
  }

  /// Null when no kind of Base has that name.
  template <class Base>
  static Factory<Base> Find(std::string_view name) {
    const auto& factories = Global<Table<Base>>().factories;
    const auto found = factories.find(name);
    return found == factories.end() ? nullptr : found->second;
  }

  /// Of every kind of Base, in order.
  template <class Base>
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Global<Table<Base>>().factories) names.push_back(name);
    return names;
  }

  /// Null when no kind of Base has that name.
  template <class Base>
  static std::unique_ptr<Base> Create(std::string_view name) {
    const Factory<Base> factory = Find<Base>(name);
    return factory ? factory() : nullptr;
  }

 private:
  template <class Base>
  struct Table {
    std::map<std::string, Factory<Base>, std::less<>> factories;
  };
};

}  // namespace Tessaroc
