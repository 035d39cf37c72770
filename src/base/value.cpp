/*
 * Puts lists and maps into boxes, so that copies share them and TryGet finds them by type.
 * Comparison and text look for these two first and recurse through their items, and leave whatever
 * remains to the variant.
 */
#include "base/value.h"

#include "base/format.h"
#include "base/text.h"
#include "base/type_name.h"

namespace Tessaroc {

Value::Value(ValueList list) : Value(Box(std::move(list))) {}
Value::Value(ValueMap map) : Value(Box(std::move(map))) {}

bool Value::operator==(const Value& other) const {
  if (TryGet<ValueList>() && other.TryGet<ValueList>()) return Get<ValueList>() == other.Get<ValueList>();
  if (TryGet<ValueMap>() && other.TryGet<ValueMap>()) return Get<ValueMap>() == other.Get<ValueMap>();
  // Unlike kinds end here and differ, as a list and a map do. So do an int32_t 1 and an int64_t 1,
  // since the variant compares which alternative it holds before the content.
  return m_data == other.m_data;
}

std::string Value::ToString() const {
  std::vector<std::string> pieces;
  if (const auto* list = TryGet<ValueList>()) {
    // An empty list gives "[]", and an item that is nothing leaves its place blank.
    for (const Value& item : *list) pieces.push_back(item.ToString());
    return "[" + Join(pieces, ", ") + "]";
  }
  if (const auto* map = TryGet<ValueMap>()) {
    for (const auto& [key, item] : *map) pieces.push_back(key + ": " + item.ToString());
    return "{" + Join(pieces, ", ") + "}";
  }
  return std::visit(
      []<class T>(const T& content) -> std::string {
        if constexpr (std::same_as<T, std::monostate>) {
          return {};
        } else if constexpr (std::same_as<T, Boxed>) {
          return FullTypeName(*content.type);
        } else {
          return ToText(content);
        }
      },
      m_data);
}

void Value::ThrowWrongType(const std::type_info& wanted) const {
  throw InvalidCastError("the value is not of type " + FullTypeName(wanted));
}

}  // namespace Tessaroc
