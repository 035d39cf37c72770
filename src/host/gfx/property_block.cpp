/*
 * Stores shader values by property and reads them back as the type a caller asks for. A
 * PropertyBlock keeps its entries sorted by the id's hash and their contents in one shared byte
 * buffer. The readers of ShaderValue check the kind and yield zero or an empty view when it does
 * not fit. The Read methods fill blocks and keyword sets from data nodes.
 */
#include "host/gfx/property_block.h"

#include "host/scene/fields.h"

namespace Host {

using Tessaroc::DataNode;

namespace {

/// As much of the `index`th T as `bytes` holds; the rest stays as in `value`.
template <class T>
T ElementOf(Tessaroc::ByteView bytes, size_t index, T value) {
  // `index` counts whole Ts. For the second Vec4 of six floats the offset is 16 of 24 bytes, so
  // two floats are copied and the other two stay as in `value`.
  const size_t offset = index * sizeof(T);
  if (offset < bytes.size()) {
    std::memcpy(static_cast<void*>(&value), bytes.data() + offset, std::min(sizeof(T), bytes.size() - offset));
  }
  return value;
}

TextureView ReadTexture(const DataNode& node, const FieldLinks& links) {
  if (node.IsNull()) return {};
  // These two words are taken before any link is looked up.
  if (node.Text() == "white") return GetBuiltInTexture(BuiltInTexture::White);
  if (node.Text() == "black") return GetBuiltInTexture(BuiltInTexture::Black);
  Ref<Texture> texture;
  Detail::ReadField(texture, node, links);
  return texture;
}

Vec4 ReadVector(const DataNode& node) {
  const std::vector<DataNode> items = node.Items();
  if (items.size() > 4) node.Fail("expected up to 4 numbers");
  // Numbers left out stay 0: a list of 1 and 2 gives 1, 2, 0, 0.
  Vec4 vector(0);
  for (size_t i = 0; i < items.size(); ++i) vector[i] = static_cast<float>(items[i].Number());
  return vector;
}

}  // namespace

std::span<const float> ShaderValue::Floats() const {
  // Integers are left out because their bytes are not floats; AsFloat converts them instead.
  if (kind != ValueKind::Float && kind != ValueKind::Vector && kind != ValueKind::Matrix) return {};
  return {reinterpret_cast<const float*>(bytes.data()), bytes.size() / sizeof(float)};
}

float ShaderValue::AsFloat(size_t index) const {
  if (kind == ValueKind::Integer) return static_cast<float>(ElementOf(bytes, index, 0));
  return index < Floats().size() ? Floats()[index] : 0;
}

Vec4 ShaderValue::AsVector(size_t index) const {
  // An integer lands in x. For a texture or buffer AsFloat gives 0, so the result is all zeros.
  return Floats().empty() ? Vec4(AsFloat(index), 0, 0, 0) : ElementOf(bytes, index, Vec4(0));
}

Mat4 ShaderValue::AsMatrix(size_t index) const { return Floats().empty() ? Mat4(0) : ElementOf(bytes, index, Mat4(0)); }

TextureView ShaderValue::AsTexture() const {
  // The bytes hold the view object itself, so they may only be read as one when the kind says so.
  return kind == ValueKind::Texture ? ElementOf(bytes, 0, TextureView()) : TextureView();
}

BufferRange ShaderValue::AsBuffer() const {
  return kind == ValueKind::Buffer ? ElementOf(bytes, 0, BufferRange()) : BufferRange();
}

void PropertyBlock::Set(PropertyId id, const ShaderValue& value) {
  auto entry = std::ranges::lower_bound(m_entries, id.Hash(), {}, [](const Entry& each) { return each.id.Hash(); });
  // Inserting at the lower bound keeps the order that the binary search here and in Find relies
  // on.
  if (entry == m_entries.end() || entry->id != id) entry = m_entries.insert(entry, Entry{id});
  entry->kind = value.kind;
  entry->size = value.bytes.size();
  // A value that fits is overwritten in place. Otherwise the entry moves to the end of the buffer
  // and its old bytes stay unused until Clear. Growing from capacity 16 to size 20 reserves 32, so
  // a value that keeps growing seldom moves.
  if (entry->size > entry->capacity) {
    entry->offset = m_bytes.size();
    entry->capacity = std::max(entry->size, 2 * entry->capacity);
    // This can reallocate the buffer, so `value` must not point into this block.
    m_bytes.resize(entry->offset + entry->capacity);
  }
  // The iterator form becomes one memmove; the range form from a span copies byte by byte.
  std::copy(value.bytes.begin(), value.bytes.end(), m_bytes.begin() + entry->offset);
}

std::optional<ShaderValue> PropertyBlock::Find(PropertyId id) const {
  const auto entry =
      std::ranges::lower_bound(m_entries, id.Hash(), {}, [](const Entry& each) { return each.id.Hash(); });
  if (entry == m_entries.end() || entry->id != id) return std::nullopt;
  return ValueOf(*entry);
}

// Both go together, since entries hold offsets into the bytes.
void PropertyBlock::Clear() {
  m_entries.clear();
  m_bytes.clear();
}

// Adds to the block: properties that the node does not name keep their values. The form of each
// value picks its kind, so a list of one number is still a vector.
void PropertyBlock::Read(const DataNode& node, const FieldLinks& links) {
  for (const auto& [name, value] : node.Members()) {
    if (value.IsNull() || value.IsText()) {
      SetTexture(name, ReadTexture(value, links));
    } else if (value.IsList()) {
      SetVector(name, ReadVector(value));
    } else {
      SetFloat(name, static_cast<float>(value.Number()));
    }
  }
}

void KeywordSet::Set(Keyword keyword, bool enabled) {
  if (!enabled) {
    std::erase(m_enabled, keyword);
  } else if (!Has(keyword)) {
    m_enabled.push_back(keyword);
  }
}

// Only enables; keywords that were on before stay on.
void KeywordSet::Read(const DataNode& node, const FieldLinks&) {
  for (const DataNode& item : node.Items()) Set(item.Text(), true);
}

}  // namespace Host
