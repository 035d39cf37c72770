#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tessaroc {

/// A place in a JSON document that somebody wrote by hand. Whatever is missing or of the wrong kind throws a
/// FormatError that names the file and the place: "Login.morva: objects[2].name: expected text". No error quotes the
/// document, which may hold secrets. A node keeps its document alive.
class DataNode {
 public:
  static DataNode Parse(std::string_view text, std::string fileName);

  bool IsNull() const;
  bool IsText() const;
  bool IsList() const;
  bool IsObject() const;

  bool Bool() const;
  int64_t Integer(int64_t lowest = INT64_MIN, int64_t highest = INT64_MAX) const;
  double Number() const;
  const std::string& Text() const;

  std::vector<DataNode> Items() const;

  /// In the order of their names.
  std::vector<std::pair<std::string, DataNode>> Members() const;
  std::optional<DataNode> Find(std::string_view name) const;
  DataNode operator[](std::string_view name) const;

  [[noreturn]] void Fail(std::string_view problem) const;

  /// Fails at the first member that `names` does not hold, with `problem`: for a document whose optional members a
  /// misspelling would leave unread in silence.
  void RefuseOtherMembers(std::initializer_list<std::string_view> names, std::string_view problem) const;

 private:
  struct Document;

  DataNode(std::shared_ptr<const Document> document, const nlohmann::json* value, std::string place);
  void Expect(bool holds, std::string_view kind) const;
  DataNode Member(std::string_view name, const nlohmann::json* value) const;

  std::shared_ptr<const Document> m_document;
  const nlohmann::json* m_value;
  std::string m_place;
};

// For records whose every member is optional, read without complaint. `object` must be an object.

/// Also nothing for a null.
std::optional<DataNode> MemberIfSet(const DataNode& object, std::string_view name);

/// Also empty for a member that is no text.
std::string TextOrEmpty(const DataNode& object, std::string_view name);

bool FlagOrFalse(const DataNode& object, std::string_view name);

}  // namespace Tessaroc
