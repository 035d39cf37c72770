#include "base/data_node.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/format.h"

namespace Tessaroc {

struct DataNode::Document {
  std::string fileName;
  nlohmann::json root;
};

DataNode DataNode::Parse(std::string_view text, std::string fileName) {
  // Readers walk a document by recursion.
  constexpr int kDeepest = 200;
  const auto limitDepth = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kDeepest) throw FormatError(Format("{0}: nested too deeply", fileName));
    return true;
  };
  try {
    const auto document = std::make_shared<Document>(Document{fileName, nlohmann::json::parse(text, limitDepth)});
    return {document, &document->root, {}};
  } catch (const nlohmann::json::parse_error& error) {
    const auto line = std::ranges::count(text.substr(0, error.byte - 1), '\n') + 1;
    throw FormatError(Format("{0}: line {1}: not valid JSON", fileName, line));
  } catch (const nlohmann::json::out_of_range&) {
    throw FormatError(Format("{0}: a number is too large", fileName));
  }
}

DataNode::DataNode(std::shared_ptr<const Document> document, const nlohmann::json* value, std::string place)
    : m_document(std::move(document)), m_value(value), m_place(std::move(place)) {}

bool DataNode::IsNull() const { return m_value->is_null(); }
bool DataNode::IsText() const { return m_value->is_string(); }
bool DataNode::IsList() const { return m_value->is_array(); }
bool DataNode::IsObject() const { return m_value->is_object(); }

bool DataNode::Bool() const {
  Expect(m_value->is_boolean(), "true or false");
  return m_value->get<bool>();
}

int64_t DataNode::Integer(int64_t lowest, int64_t highest) const {
  Expect(m_value->is_number_integer(), "a whole number");
  const auto value = m_value->get<int64_t>();
  const bool wrapped = m_value->is_number_unsigned() && value < 0;
  if (wrapped || value < lowest || value > highest) Fail(Format("expected a number from {0} to {1}", lowest, highest));
  return value;
}

double DataNode::Number() const {
  Expect(m_value->is_number(), "a number");
  return m_value->get<double>();
}

const std::string& DataNode::Text() const {
  Expect(IsText(), "text");
  return m_value->get_ref<const std::string&>();
}

std::vector<DataNode> DataNode::Items() const {
  Expect(m_value->is_array(), "a list");
  std::vector<DataNode> items;
  for (const auto& item : *m_value) items.push_back({m_document, &item, Format("{0}[{1}]", m_place, items.size())});
  return items;
}

std::vector<std::pair<std::string, DataNode>> DataNode::Members() const {
  Expect(IsObject(), "an object");
  std::vector<std::pair<std::string, DataNode>> members;
  for (const auto& [name, value] : m_value->items()) members.emplace_back(name, Member(name, &value));
  return members;
}

std::optional<DataNode> DataNode::Find(std::string_view name) const {
  Expect(IsObject(), "an object");
  const auto found = m_value->find(name);
  if (found == m_value->end()) return std::nullopt;
  return Member(name, &*found);
}

DataNode DataNode::operator[](std::string_view name) const {
  if (std::optional<DataNode> found = Find(name)) return std::move(*found);
  Member(name, m_value).Fail("is missing");
}

void DataNode::Fail(std::string_view problem) const {
  throw FormatError(Format("{0}: {1}{2}{3}", m_document->fileName, m_place, m_place.empty() ? "" : ": ", problem));
}

void DataNode::RefuseOtherMembers(std::initializer_list<std::string_view> names, std::string_view problem) const {
  for (const auto& [name, member] : Members()) {
    if (std::ranges::find(names, name) == names.end()) member.Fail(problem);
  }
}

void DataNode::Expect(bool holds, std::string_view kind) const {
  if (!holds) Fail(Format("expected {0}", kind));
}

DataNode DataNode::Member(std::string_view name, const nlohmann::json* value) const {
  return {m_document, value, Format("{0}{1}{2}", m_place, m_place.empty() ? "" : ".", name)};
}

std::optional<DataNode> MemberIfSet(const DataNode& object, std::string_view name) {
  std::optional<DataNode> member = object.Find(name);
  return member && member->IsNull() ? std::nullopt : member;
}

std::string TextOrEmpty(const DataNode& object, std::string_view name) {
  const std::optional<DataNode> member = object.Find(name);
  return member && member->IsText() ? member->Text() : "";
}

bool FlagOrFalse(const DataNode& object, std::string_view name) {
  const std::optional<DataNode> member = MemberIfSet(object, name);
  return member && member->Bool();
}

}  // namespace Tessaroc
