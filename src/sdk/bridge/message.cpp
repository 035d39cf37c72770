/*
 * Wraps a JSON object and reads typed values out of it, reporting a bad key by its name in a
 * FormatError.
 */
#include "sdk/bridge/message.h"

#include <utility>

#include "base/format.h"
#include "base/json.h"

namespace Tessaroc {

Message::Message(std::string_view json) : Message(Of(ParseJson(json))) {}

Message Message::Of(Value object) {
  // Checked here once, so Members() can rely on finding a map.
  if (!object.TryGet<ValueMap>()) throw FormatError("the message is no JSON object");
  Message message;
  message.m_object = std::move(object);
  return message;
}

const Value& Message::operator[](std::string_view key) const {
  if (const Value* value = Members().Find(key)) return *value;
  Fail(key, "is missing");
}

std::string Message::Text(std::string_view key) const { return (*this)[key].IsNone() ? "" : As<std::string>(key); }

int Message::Int(std::string_view key) const {
  const int64_t number = Number(key);
  // 2147483648 is a valid Number but does not fit a 32-bit int, so it throws instead of wrapping.
  if (!std::in_range<int>(number)) Fail(key, "has another type");
  return static_cast<int>(number);
}

double Message::Real(std::string_view key) const {
  // A whole number is held as int64_t, so 3 is converted here, while 3.5 is read as a double.
  const auto* whole = (*this)[key].TryGet<int64_t>();
  return whole ? static_cast<double>(*whole) : As<double>(key);
}

std::optional<std::string> Message::FindText(std::string_view key) const {
  const Value* value = Members().Find(key);
  // A value of another type still throws.
  return value && !value->IsNone() ? std::optional(As<std::string>(key)) : std::nullopt;
}

std::optional<std::string> Message::TextOrNull(std::string_view key) const {
  return (*this)[key].IsNone() ? std::nullopt : std::optional(As<std::string>(key));
}

void Message::Fail(std::string_view key, std::string_view problem) {
  throw FormatError(Format("\"{0}\" of the message {1}", key, problem));
}

}  // namespace Tessaroc
