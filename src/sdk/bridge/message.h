#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/enum_name.h"
#include "base/value.h"

namespace Tessaroc {

/// A JSON object from the SDK. A key that is missing or of another type throws a FormatError, which never quotes a
/// value: messages carry session keys.
class Message {
 public:
  explicit Message(std::string_view json);
  static Message Of(Value object);

  /// The callback that this message is for.
  std::string Name() const { return Text("callback_function_name"); }

  const ValueMap& Members() const { return m_object.Get<ValueMap>(); }
  bool Has(std::string_view key) const { return Members().Contains(key); }
  const Value& operator[](std::string_view key) const;

  /// Null reads as the empty text.
  std::string Text(std::string_view key) const;
  int64_t Number(std::string_view key) const { return As<int64_t>(key); }
  /// A number outside the range of int has another type.
  int Int(std::string_view key) const;
  bool Bool(std::string_view key) const { return As<bool>(key); }
  const ValueList& List(std::string_view key) const { return As<ValueList>(key); }
  /// Whole or not.
  double Real(std::string_view key) const;

  /// Nothing for a key that is missing or null.
  std::optional<std::string> FindText(std::string_view key) const;
  /// Nothing for null; a missing key throws as Text does.
  std::optional<std::string> TextOrNull(std::string_view key) const;
  int64_t NumberOr(std::string_view key, int64_t fallback) const { return Has(key) ? Number(key) : fallback; }

 private:
  Message() = default;

  template <class T>
  const T& As(std::string_view key) const {
    if (const T* value = (*this)[key].template TryGet<T>()) return *value;
    Fail(key, "has another type");
  }
  [[noreturn]] static void Fail(std::string_view key, std::string_view problem);

  Value m_object;
};

inline void SetUnlessEmpty(ValueMap& json, std::string_view key, const std::string& text) {
  if (!text.empty()) json.Set(key, text);
}

/// The enumerator of that number, or `fallback` when there is none.
template <class Enum>
Enum NamedOr(int64_t number, Enum fallback) {
  ForEachEnumerator<Enum>([&](const char*, Enum value) {
    if (static_cast<int64_t>(value) == number) fallback = value;
  });
  return fallback;
}

}  // namespace Tessaroc
