/*
 * Works through the entries that a Describe has listed, each with a name, a pointer to a live
 * field and functions made for its type. Reading, copying, remapping and listing forms go through
 * those functions, so the loops here need not know the type. The pointers lead into the described
 * record, which must therefore outlive its Fields.
 */
#include "host/scene/fields.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "host/scene/asset_files.h"

namespace Host {

using Tessaroc::DataNode;
using Tessaroc::Format;

Object& FieldLinks::Resolve(const DataNode& node, bool wantsSceneObject) const {
  const std::string& name = node.Text();
  if (name.starts_with('#')) {
    // "#door" looks up the id "door", without the mark.
    const auto found = objects.find(name.substr(1));
    if (found == objects.end()) node.Fail(Format("no object has the id \"{0}\"", name.substr(1)));
    return *found->second;
  }
  const Ref<Asset> asset = assets(name);
  if (!asset) node.Fail(Format("there is no asset \"{0}\"", name));
  // Only a reference to an object or component gets the root; a Ref to the template itself still
  // receives the asset.
  if (const auto stored = asset.As<Template>(); stored && wantsSceneObject) return *stored->Root();
  return *asset;
}

void Fields::Read(const DataNode& node, const FieldLinks& links) const {
  for (const auto& [name, value] : node.Members()) {
    const auto entry = std::ranges::find(m_entries, name, &Entry::name);
    if (entry == m_entries.end()) value.Fail("there is no such field");
    // Fields read before a failure keep their new values; nothing is rolled back.
    entry->read(entry->field, value, links);
  }
  for (const Entry& entry : m_entries) {
    // The lookup fails with "is missing" at the member's own place.
    if (entry.required) static_cast<void>(node[entry.name]);
  }
}

void Fields::ReadNone(const DataNode& owner) const {
  for (const Entry& entry : m_entries) {
    if (entry.required) owner.Fail(Format("fields.{0}: is missing", entry.name));
  }
}

Fields& Fields::Required() {
  // Marks the last entry, so a field must have been named before this call.
  m_entries.back().required = true;
  return *this;
}

void Fields::CopyFrom(const Fields& original) const {
  // Entries are paired by position, not by name: both sides must have named the same fields in the
  // same order. at() throws when the original has fewer.
  for (size_t i = 0; i < m_entries.size(); ++i) m_entries[i].copy(m_entries[i].field, original.m_entries.at(i).field);
}

void Fields::Remap(const Counterparts& counterparts) const {
  for (const Entry& entry : m_entries) entry.remap(entry.field, counterparts);
}

std::vector<FieldForm> Fields::Forms() const {
  std::vector<FieldForm> forms;
  for (const Entry& entry : m_entries) {
    const size_t first = forms.size();
    entry.form(entry.field, std::string(entry.name), forms);
    // One entry may add several forms, and all take its flag: a required record "server" with the
    // fields "host" and "port" adds three, each marked required.
    for (size_t i = first; i < forms.size(); ++i) forms[i].required = entry.required;
  }
  return forms;
}

std::string Detail::Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote or backslash gets a backslash before it, so a"b becomes "a\"b".
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string Detail::JoinForms(const std::vector<std::string>& items, std::string_view open, std::string_view close) {
  return Tessaroc::Format("{0}{1}{2}", open, Tessaroc::Join(items, ", "), close);
}

std::vector<DataNode> Detail::ItemsOfSize(const DataNode& node, size_t size) {
  std::vector<DataNode> items = node.Items();
  // A fixed-size field takes neither fewer nor more items, so callers can index the result up to
  // `size`.
  if (items.size() != size) node.Fail(Format("expected a list of {0}", size));
  return items;
}

}  // namespace Host
