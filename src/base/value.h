#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "base/ordered_map.h"

namespace Tessaroc {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = OrderedMap<std::string, Value>;

/// One element of a mixed payload: nothing, a bool, a 32- or 64-bit integer or float, text, a list, a map, or any other
/// object in a box. It keeps the type that it was given and never converts. Lists, maps and boxes are shared by copies.
class Value {
 public:
  Value() = default;
  Value(std::nullopt_t) {}
  template <class T>
  requires std::same_as<T, bool> || std::same_as<T, int32_t> || std::same_as<T, int64_t> || std::floating_point<T>
  Value(T value) : m_data(value) {}
  Value(std::string text) : m_data(std::move(text)) {}
  Value(std::string_view text) : m_data(std::string(text)) {}
  Value(const char* text) : Value(text ? Value(std::string(text)) : Value()) {}
  Value(ValueList list);
  Value(ValueMap map);
  template <class T>
  Value(std::optional<T> value) : Value(value ? Value(std::move(*value)) : Value()) {}

  template <class T>
  static Value Box(T object) {
    Value value;
    value.m_data = Boxed{std::make_shared<T>(std::move(object)), &typeid(T)};
    return value;
  }

  bool IsNone() const { return std::holds_alternative<std::monostate>(m_data); }

  /// The content when it is exactly a T, else null.
  template <class T>
  const T* TryGet() const {
    if constexpr (requires { std::declval<Data>().template emplace<T>(std::declval<T>()); }) {
      return std::get_if<T>(&m_data);
    } else {
      const Boxed* box = std::get_if<Boxed>(&m_data);
      return box && *box->type == typeid(T) ? static_cast<const T*>(box->object.get()) : nullptr;
    }
  }

  /// Throws InvalidCastError unless the content is exactly a T.
  template <class T>
  const T& Get() const {
    if (const T* content = TryGet<T>()) return *content;
    ThrowWrongType(typeid(T));
  }

  /// Lists and maps compare by content, other boxes by identity.
  bool operator==(const Value& other) const;

  /// Nothing gives the empty text, and a box its type's name.
  std::string ToString() const;

 private:
  struct Boxed {
    std::shared_ptr<const void> object;
    const std::type_info* type;
    bool operator==(const Boxed&) const = default;
  };
  using Data = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Boxed>;

  [[noreturn]] void ThrowWrongType(const std::type_info& wanted) const;

  Data m_data;
};

}  // namespace Tessaroc
