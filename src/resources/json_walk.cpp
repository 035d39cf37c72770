/*
 * Reads JSON as a stream of visits and writes compact objects of texts. WalkJson drives a Walker
 * through the library's SAX parser, which calls the visitor as each value is met, so visits made
 * before an error have already taken effect. WalkTextMembers narrows this to an object of texts,
 * and JsonObjectWriter and JsonQuoted share one quoting routine.
 */
#include "resources/json_walk.h"

#include <nlohmann/json.hpp>

#include "base/format.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

using Kind = JsonValue::Kind;

// m_path has one slot per open container, and the last holds the current member's name. In
// {"a":{"b":"x"}} the text is visited with the path a, b; in an array the slot stays empty.
class Walker final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit Walker(const Delegate<void(const JsonValue&)>& visit) : m_visit(visit) {}

  bool null() override { return Visit(Kind::Null); }
  bool boolean(bool) override { return Visit(Kind::Other); }
  bool number_integer(number_integer_t) override { return Visit(Kind::Other); }
  bool number_unsigned(number_unsigned_t) override { return Visit(Kind::Other); }
  bool number_float(number_float_t, const string_t&) override { return Visit(Kind::Other); }
  bool binary(binary_t&) override { return Visit(Kind::Other); }
  bool string(string_t& text) override { return Visit(Kind::Text, text); }
  bool start_object(size_t) override { return Open(Kind::Object); }
  bool start_array(size_t) override { return Open(Kind::Array); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& name) override {
    m_path.back() = name;
    return true;
  }

  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception&) override {
    throw FormatError(Format("not valid JSON at byte {0}", position));
  }

 private:
  // The visitor gets views of m_path and of the parser's text, so it must copy what it keeps.
  bool Visit(Kind kind, std::string_view content = {}) {
    m_visit({m_path, kind, content});
    return true;
  }

  bool Open(Kind kind) {
    constexpr size_t kDeepest = 200;
    // With 200 containers open, one more throws.
    if (m_path.size() == kDeepest) throw FormatError("the JSON is nested too deeply");
    Visit(kind);
    m_path.emplace_back();
    return true;
  }

  bool Close() {
    m_path.pop_back();
    return true;
  }

  const Delegate<void(const JsonValue&)>& m_visit;
  std::vector<std::string> m_path;
};

/// `to` is a std::string or Bytes.
template <class Text>
void AppendQuoted(Text& to, std::string_view text) {
  to.push_back('"');
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < ' ') {
      const std::string escape = Format("\\u{0:04x}", static_cast<int>(c));
      to.insert(to.end(), escape.begin(), escape.end());
      continue;
    }
    if (c == '"' || c == '\\') to.push_back('\\');
    to.push_back(c);
  }
  to.push_back('"');
}

}  // namespace

void JsonValue::Expect(Kind wanted) const {
  if (kind != wanted) throw FormatError(Format("\"{0}\" is of the wrong kind", path.empty() ? "" : path.back()));
}

std::string_view JsonValue::Text() const {
  Expect(Kind::Text);
  return content;
}

void WalkJson(std::string_view text, const Delegate<void(const JsonValue&)>& visit) {
  Walker walker(visit);
  nlohmann::json::sax_parse(text, &walker);
}

void WalkTextMembers(std::string_view text, const Delegate<void(const std::string&, std::string_view)>& visit) {
  WalkJson(text, [&](const JsonValue& value) {
    if (value.path.empty()) return value.Expect(Kind::Object);
    // A nested object or array is itself visited first, and Text throws for it, so path[0] is the
    // whole path here.
    visit(value.path[0], value.Text());
  });
}

void JsonObjectWriter::Add(std::string_view name, std::string_view text) {
  AddName(name);
  AppendQuoted(m_text, text);
}

void JsonObjectWriter::Open(std::string_view name) {
  AddName(name);
  m_text.push_back('{');
  ++m_depth;
}

Bytes JsonObjectWriter::Finish() && {
  // Closes the root and each object opened inside it: after one Open, m_depth is 2.
  m_text.insert(m_text.end(), m_depth, '}');
  return std::move(m_text);
}

void JsonObjectWriter::AddName(std::string_view name) {
  // A "{" at the end means that the object was just opened, so its first member takes no comma; a
  // finished text ends in a quote.
  if (m_text.back() != '{') m_text.push_back(',');
  AppendQuoted(m_text, name);
  m_text.push_back(':');
}

std::string JsonQuoted(std::string_view text) {
  std::string quoted;
  AppendQuoted(quoted, text);
  return quoted;
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
