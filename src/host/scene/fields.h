#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/data_node.h"
#include "base/delegate.h"
#include "base/enum_name.h"
#include "base/ordered_map.h"
#include "base/type_name.h"
#include "host/scene/asset.h"
#include "host/scene/scene_object.h"

namespace Host {

/// Gives the asset of a name, or nothing.
using AssetResolver = Tessaroc::Delegate<Ref<Asset>(const std::string& name)>;

/// Turns the references in a file into objects: "#id" names an object of the same file, any other text an asset.
struct FieldLinks {
  AssetResolver assets;
  std::unordered_map<std::string, SceneObject*> objects;

  /// A template gives its root. Fails at `node` when there is no such thing.
  Object& Resolve(const Tessaroc::DataNode& node, bool wantsSceneObject) const;
};

/// From each object and component of a tree to its counterpart in a copy.
using Counterparts = std::unordered_map<const Object*, Object*>;

/// The stored fields of a component, data asset or record, as its Describe names them:
///
///   void Describe(Fields& fields) override { fields("speed", m_speed)("target", m_target); }
///
/// A field is a bool, number, enumeration, text, vector, colour, rotation (Euler degrees) or Ref; a record with a
/// Describe of its own; a value with `void Read(const DataNode&, const FieldLinks&)`; or an optional, vector, array or
/// OrderedMap of these. A field that a file leaves out keeps its default.
class Fields {
 public:
  template <class Record>
  static Fields Of(Record& record) {
    Fields fields;
    record.Describe(fields);
    return fields;
  }

  template <class T>
  Fields& operator()(std::string_view name, T& field);

  /// Fails on a member that is no field.
  void Read(const Tessaroc::DataNode& node, const FieldLinks& links) const;
  void CopyFrom(const Fields& original) const;
  void Remap(const Counterparts& counterparts) const;

 private:
  struct Entry {
    std::string_view name;
    void* field;
    void (*read)(void*, const Tessaroc::DataNode&, const FieldLinks&);
    void (*copy)(void*, const void*);
    void (*remap)(void*, const Counterparts&);
  };

  std::vector<Entry> m_entries;
};

namespace Detail {

template <class T, template <class...> class Template>
inline constexpr bool kIsA = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIsA<Template<Args...>, Template> = true;

std::vector<Tessaroc::DataNode> ItemsOfSize(const Tessaroc::DataNode& node, size_t size);

template <class Enum>
Enum ReadEnum(const Tessaroc::DataNode& node) {
  using Limits = std::numeric_limits<std::underlying_type_t<Enum>>;
  if (!node.IsText()) return static_cast<Enum>(node.Integer(Limits::min(), Limits::max()));
  if (const std::optional<Enum> value = Tessaroc::ParseEnum<Enum>(node.Text())) return *value;
  node.Fail("is no " + Tessaroc::SimpleTypeName(typeid(Enum)));
}

template <class T>
void ReadRef(Ref<T>& ref, const Tessaroc::DataNode& node, const FieldLinks& links) {
  ref = {};
  if (node.IsNull()) return;
  Object& target = links.Resolve(node, std::derived_from<T, Component> || std::same_as<T, SceneObject>);
  ref = dynamic_cast<T*>(&target);
  if (const auto* object = dynamic_cast<SceneObject*>(&target); object && !ref) ref = object->GetComponent<T>();
  if (!ref) node.Fail("\"" + node.Text() + "\" is no " + Tessaroc::SimpleTypeName(typeid(T)));
}

template <class T>
void ReadField(T& field, const Tessaroc::DataNode& node, const FieldLinks& links) {
  if constexpr (requires { field.Read(node, links); }) {
    field.Read(node, links);
  } else if constexpr (std::same_as<T, bool>) {
    field = node.Bool();
  } else if constexpr (std::integral<T>) {
    constexpr uint64_t kHighest = std::min<uint64_t>(std::numeric_limits<T>::max(), INT64_MAX);
    field = static_cast<T>(node.Integer(std::numeric_limits<T>::min(), kHighest));
  } else if constexpr (std::floating_point<T>) {
    field = static_cast<T>(node.Number());
  } else if constexpr (std::is_enum_v<T>) {
    field = ReadEnum<T>(node);
  } else if constexpr (std::same_as<T, std::string>) {
    field = node.Text();
  } else if constexpr (std::same_as<T, Quat>) {
    Vec3 degrees;
    ReadField(degrees, node, links);
    field = FromEuler(degrees);
  } else if constexpr (kIsA<T, Ref>) {
    ReadRef(field, node, links);
  } else if constexpr (kIsA<T, std::optional>) {
    field.reset();
    if (!node.IsNull()) ReadField(field.emplace(), node, links);
  } else if constexpr (kIsA<T, std::vector>) {
    field.clear();
    for (const Tessaroc::DataNode& item : node.Items()) ReadField(field.emplace_back(), item, links);
  } else if constexpr (kIsA<T, Tessaroc::OrderedMap>) {
    field.clear();
    for (const auto& [name, member] : node.Members()) ReadField(field[name], member, links);
  } else if constexpr (requires { field[0]; }) {
    const auto items = ItemsOfSize(node, sizeof field / sizeof field[0]);
    for (size_t i = 0; i < items.size(); ++i) ReadField(field[i], items[i], links);
  } else {
    Fields::Of(field).Read(node, links);
  }
}

template <class T>
void RemapField(T& field, const Counterparts& counterparts) {
  if constexpr (kIsA<T, Ref>) {
    const auto found = counterparts.find(field.Get());
    if (found != counterparts.end()) field = dynamic_cast<decltype(field.Get())>(found->second);
  } else if constexpr (kIsA<T, std::optional>) {
    if (field) RemapField(*field, counterparts);
  } else if constexpr (kIsA<T, Tessaroc::OrderedMap>) {
    for (auto& entry : field) RemapField(entry.second, counterparts);
  } else if constexpr (requires(Fields & fields) { field.Describe(fields); }) {
    Fields::Of(field).Remap(counterparts);
  } else if constexpr (std::ranges::range<T>) {
    for (auto& item : field) RemapField(item, counterparts);
  }
}

}  // namespace Detail

template <class T>
Fields& Fields::operator()(std::string_view name, T& field) {
  m_entries.push_back({
      name,
      &field,
      [](void* to, const Tessaroc::DataNode& node, const FieldLinks& links) {
        Detail::ReadField(*static_cast<T*>(to), node, links);
      },
      [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); },
      [](void* to, const Counterparts& counterparts) { Detail::RemapField(*static_cast<T*>(to), counterparts); },
  });
  return *this;
}

}  // namespace Host
