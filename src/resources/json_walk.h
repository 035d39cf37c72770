#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/delegate.h"

// JSON for documents of many thousand members: in one pass, in their own order, and without building a tree.
namespace Tessaroc::AppUpdaterLib::Runtime {

/// One value of a document. An object or array is visited before what it holds.
struct JsonValue {
  enum class Kind { Object, Array, Text, Null, Other };

  /// The member names that lead here. The root has none, and an item of an array has an empty one.
  std::span<const std::string> path;
  Kind kind;
  std::string_view content;

  /// These throw FormatError for a value of another kind.
  void Expect(Kind wanted) const;
  std::string_view Text() const;
};

/// Throws FormatError for text that is not JSON in valid UTF-8.
void WalkJson(std::string_view text, const Tessaroc::Delegate<void(const JsonValue&)>& visit);

/// Walks an object whose members are all texts.
void WalkTextMembers(std::string_view text, const Delegate<void(const std::string&, std::string_view)>& visit);

/// Builds one compact object.
class JsonObjectWriter {
 public:
  void Add(std::string_view name, std::string_view text);
  /// Makes room for this many bytes of members, so that a large document is not copied as it grows.
  void Reserve(size_t bytes) { m_text.reserve(m_text.size() + bytes); }

  /// Starts a last member that is an object; what is added from now on goes into it.
  void Open(std::string_view name);
  /// The document, ready to be saved as it is.
  Bytes Finish() &&;

 private:
  void AddName(std::string_view name);

  Bytes m_text{'{'};
  size_t m_depth = 1;
};

/// `text` as a JSON string, with its quotes.
std::string JsonQuoted(std::string_view text);

}  // namespace Tessaroc::AppUpdaterLib::Runtime
