/*
 * Translates between JSON text and Value. For parsing, the library reports each token to
 * ValueBuilder, which keeps the containers still open on a stack and adds every finished value to
 * the innermost. Writing recurses through maps and lists. A builder method that returns false ends
 * the parse, and ParseJson then drops what was built.
 */
#include "base/json.h"

#include <nlohmann/json.hpp>

namespace Tessaroc {
namespace {

using Json = nlohmann::json;

class ValueBuilder {
 public:
  bool null() { return Add({}); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(int64_t value) { return Add(value); }
  bool number_unsigned(uint64_t value) {
    // 9223372036854775807 still fits and stays an integer; 9223372036854775808 becomes a double.
    return value <= INT64_MAX ? Add(static_cast<int64_t>(value)) : Add(static_cast<double>(value));
  }
  bool number_float(double value, const std::string&) { return Add(value); }
  bool string(std::string& value) { return Add(std::move(value)); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(size_t) { return Open(true); }
  bool start_array(size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(size_t, const std::string&, const std::exception&) { return false; }
  bool key(std::string& name) {
    // Waits in its own container until the value is complete, so nested maps do not disturb it.
    m_open.back().key = std::move(name);
    return true;
  }

  Value result;

 private:
  struct Container {
    bool isMap;
    std::string key;
    ValueMap map;
    ValueList list;
  };

  bool Open(bool isMap) {
    // Values are destroyed by recursion.
    constexpr size_t kDeepest = 200;
    m_open.push_back({isMap});
    // The 201st nested container ends the parse.
    return m_open.size() <= kDeepest;
  }

  bool Close() {
    Container& inner = m_open.back();
    // Moved out before the pop destroys the container; Add then finds the parent on top.
    Value value = inner.isMap ? Value(std::move(inner.map)) : Value(std::move(inner.list));
    m_open.pop_back();
    return Add(std::move(value));
  }

  bool Add(Value value) {
    if (m_open.empty()) {
      result = std::move(value);
    } else if (Container& inner = m_open.back(); inner.isMap) {
      inner.map.Set(inner.key, std::move(value));
    } else {
      inner.list.push_back(std::move(value));
    }
    return true;
  }

  std::vector<Container> m_open;
};

// Invalid UTF-8 is replaced, where the library would by default throw.
std::string Quoted(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

Value ParseJson(std::string_view text) {
  ValueBuilder builder;
  return Json::sax_parse(text, &builder) ? std::move(builder.result) : Value();
}

std::string ToJson(const Value& value) {
  std::string text;
  if (const auto* map = value.TryGet<ValueMap>()) {
    for (const auto& [key, item] : *map) text += (text.empty() ? "" : ",") + Quoted(key) + ":" + ToJson(item);
    return "{" + text + "}";
  }
  if (const auto* list = value.TryGet<ValueList>()) {
    for (const Value& item : *list) text += (text.empty() ? "" : ",") + ToJson(item);
    return "[" + text + "]";
  }
  if (value.IsNone()) return "null";
  if (const auto* flag = value.TryGet<bool>()) return *flag ? "true" : "false";
  // Widened to double first, so 0.1f is written as 0.10000000149011612. A number that is not
  // finite becomes null.
  if (const auto* number = value.TryGet<float>()) return Json(*number).dump();
  if (const auto* number = value.TryGet<double>()) return Json(*number).dump();
  return value.TryGet<int32_t>() || value.TryGet<int64_t>() ? value.ToString() : Quoted(value.ToString());
}

}  // namespace Tessaroc
