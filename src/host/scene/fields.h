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
#include "base/format.h"
#include "base/ordered_map.h"
#include "base/text.h"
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

/// How a file gives one field, for a reference of the types that files name.
struct FieldForm {
  std::string name;  ///< A record's fields follow it as "name.field", and those of a list's records as "name[].field".
  std::string type;  ///< As "number", "list of text" or "CameraClear"; a value of its own says what it takes.
  std::string initial;               ///< As a file would write it; "" where it is no short text.
  std::vector<std::string> allowed;  ///< The names of an enumeration.
  bool required = false;             ///< A file must give it.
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

  /// A field of a form that its type does not say: `read` gives the value of a node, or fails at it.
  ///
  ///   fields.ReadBy<&AddressForms::ReadEndpoint>("server", m_server);
  template <auto read, class T>
  Fields& ReadBy(std::string_view name, T& field);

  /// Makes the field named last one that a file must give, for a value that has no sound default:
  ///
  ///   fields.ReadBy<&AddressForms::ReadWebAddress>("address", m_address).Required();
  Fields& Required();

  /// Fails on a member that is no field, and at the place of a required field that `node` lacks, with "is missing".
  void Read(const Tessaroc::DataNode& node, const FieldLinks& links) const;
  /// For a file that gives `owner` no "fields" at all: fails at `owner` when a field is required.
  void ReadNone(const Tessaroc::DataNode& owner) const;
  void CopyFrom(const Fields& original) const;
  void Remap(const Counterparts& counterparts) const;

  /// With the values that the fields hold now, which on a new object are their defaults.
  std::vector<FieldForm> Forms() const;

 private:
  struct Entry {
    std::string_view name;
    void* field;
    void (*read)(void*, const Tessaroc::DataNode&, const FieldLinks&);
    void (*copy)(void*, const void*);
    void (*remap)(void*, const Counterparts&);
    void (*form)(const void*, const std::string& name, std::vector<FieldForm>& forms);
    bool required;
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
  std::vector<std::string> names;
  Tessaroc::ForEachEnumerator<Enum>([&](const char* name, Enum) { names.emplace_back(name); });
  const std::string type = Tessaroc::SimpleTypeName(typeid(Enum));
  if (names.empty()) node.Fail(Tessaroc::Format("\"{0}\" is no {1}, which takes a number", node.Text(), type));
  node.Fail(Tessaroc::Format("\"{0}\" is no {1}, which is one of {2}", node.Text(), type, Tessaroc::Join(names, ", ")));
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

template <class T>
inline constexpr bool kIsRecord = !requires(T & field, const Tessaroc::DataNode& node, const FieldLinks& links) {
  field.Read(node, links);
}
&&requires(T& field, Fields& fields) { field.Describe(fields); };

std::string Quoted(std::string_view text);
std::string JoinForms(const std::vector<std::string>& items, std::string_view open, std::string_view close);

template <class T>
std::string TypeText();

/// The form of a reference, an optional value or a list of values, named by the form of what it holds.
template <class T>
std::string CompoundTypeText() {
  if constexpr (kIsA<T, Ref>) {
    using Target = std::remove_pointer_t<decltype(std::declval<T>().Get())>;
    const std::string name = Tessaroc::FullTypeName(typeid(Target));
    if constexpr (std::derived_from<Target, Asset>) return Tessaroc::Format("{0} asset", name);
    if constexpr (std::same_as<Target, SceneObject>) return "object by #id";
    return Tessaroc::Format("{0} by #id", name);
  } else if constexpr (kIsA<T, std::optional>) {
    return Tessaroc::Format("{0}, or null", TypeText<typename T::value_type>());
  } else if constexpr (kIsA<T, std::vector>) {
    return Tessaroc::Format("list of {0}", TypeText<typename T::value_type>());
  } else if constexpr (kIsA<T, Tessaroc::OrderedMap>) {
    return Tessaroc::Format("object of {0}",
                            TypeText<std::remove_cvref_t<decltype(std::declval<T>().begin()->second)>>());
  } else if constexpr (requires(T & field) { field[0]; }) {
    using Item = std::remove_cvref_t<decltype(std::declval<T&>()[0])>;
    const std::string item = TypeText<Item>();
    if (item == "number" || item == "integer")
      return Tessaroc::Format("list of {0} {1}s", sizeof(T) / sizeof(Item), item);
    return Tessaroc::Format("list of {0}: {1}", sizeof(T) / sizeof(Item), item);
  } else {
    return Tessaroc::SimpleTypeName(typeid(T));
  }
}

template <class T>
std::string TypeText() {
  if constexpr (requires { T::FileForm(); }) {
    return std::string(T::FileForm());
  } else if constexpr (std::same_as<T, bool>) {
    return "bool";
  } else if constexpr (std::integral<T>) {
    return "integer";
  } else if constexpr (std::floating_point<T>) {
    return "number";
  } else if constexpr (std::is_enum_v<T> && !boost::describe::has_describe_enumerators<T>::value) {
    return "integer";  // A set of flags.
  } else if constexpr (std::is_enum_v<T>) {
    return Tessaroc::SimpleTypeName(typeid(T));
  } else if constexpr (kIsRecord<T>) {
    const std::string name = Tessaroc::SimpleTypeName(typeid(T));
    return name.find('<') == std::string::npos ? name : "record";
  } else if constexpr (std::same_as<T, std::string>) {
    return "text";
  } else if constexpr (std::same_as<T, Quat>) {
    return "[x, y, z] in degrees";
  } else {
    return CompoundTypeText<T>();
  }
}

template <class T>
std::string InitialText(const T& value);

/// The default of a list or an object of values, item by item; nothing for a list of records or another value.
template <class T>
std::string InitialListText(const T& value) {
  if constexpr (kIsA<T, std::vector>) {
    if constexpr (kIsRecord<typename T::value_type>) {
      return value.empty() ? "[]" : "";
    } else {
      std::vector<std::string> items;
      for (const auto& item : value) items.push_back(InitialText(item));
      return JoinForms(items, "[", "]");
    }
  } else if constexpr (kIsA<T, Tessaroc::OrderedMap>) {
    std::vector<std::string> items;
    for (const auto& [key, item] : value) items.push_back(Tessaroc::Format("{0}: {1}", Quoted(key), InitialText(item)));
    return JoinForms(items, "{", "}");
  } else if constexpr (requires(T & field) { field[0]; }) {
    T& field = const_cast<T&>(value);  // Some give their items only to a writer.
    std::vector<std::string> items;
    for (size_t i = 0; i < sizeof(T) / sizeof(field[0]); ++i) items.push_back(InitialText(field[i]));
    return JoinForms(items, "[", "]");
  } else {
    return "";
  }
}

template <class T>
std::string InitialText(const T& value) {
  if constexpr (std::same_as<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_arithmetic_v<T>) {
    return Tessaroc::Format("{0}", +value);
  } else if constexpr (std::is_enum_v<T> && !boost::describe::has_describe_enumerators<T>::value) {
    return Tessaroc::Format("{0}", +static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_enum_v<T>) {
    return Quoted(Tessaroc::EnumName(value));
  } else if constexpr (std::same_as<T, std::string>) {
    return Quoted(value);
  } else if constexpr (std::same_as<T, Quat>) {
    return InitialText(ToEuler(value));
  } else if constexpr (kIsA<T, Ref>) {
    if (!value) return "null";
    if constexpr (std::derived_from<std::remove_pointer_t<decltype(value.Get())>, Asset>) return Quoted(value->Name());
    return "";
  } else if constexpr (kIsA<T, std::optional>) {
    return value ? InitialText(*value) : "null";
  } else if constexpr (kIsRecord<T> || requires { T::FileForm(); }) {
    return "";
  } else {
    return InitialListText(value);
  }
}

template <class T>
std::vector<std::string> AllowedNames() {
  if constexpr (std::is_enum_v<T>) {
    std::vector<std::string> names;
    Tessaroc::ForEachEnumerator<T>([&](const char* name, T) { names.emplace_back(name); });
    return names;
  } else if constexpr (kIsA<T, std::optional> || kIsA<T, std::vector>) {
    return AllowedNames<typename T::value_type>();
  } else {
    return {};
  }
}

template <class T>
void AddForms(const T& field, const std::string& name, std::vector<FieldForm>& forms) {
  forms.push_back({name, TypeText<T>(), InitialText(field), AllowedNames<T>()});
  if constexpr (kIsRecord<T>) {
    for (FieldForm& form : Fields::Of(const_cast<T&>(field)).Forms()) {
      form.name = Tessaroc::Format("{0}.{1}", name, form.name);
      forms.push_back(std::move(form));
    }
  } else if constexpr (kIsA<T, std::vector> || kIsA<T, std::optional>) {
    if constexpr (kIsRecord<typename T::value_type>) {
      typename T::value_type item{};
      for (FieldForm& form : Fields::Of(item).Forms()) {
        form.name = Tessaroc::Format("{0}{1}{2}", name, kIsA<T, std::vector> ? "[]." : ".", form.name);
        forms.push_back(std::move(form));
      }
    }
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
      [](const void* from, const std::string& name, std::vector<FieldForm>& forms) {
        Detail::AddForms(*static_cast<const T*>(from), name, forms);
      },
      false,
  });
  return *this;
}

template <auto read, class T>
Fields& Fields::ReadBy(std::string_view name, T& field) {
  (*this)(name, field);
  m_entries.back().read = [](void* to, const Tessaroc::DataNode& node, const FieldLinks&) {
    *static_cast<T*>(to) = read(node);
  };
  return *this;
}

}  // namespace Host
