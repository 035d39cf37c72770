#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "host/gfx/buffer.h"
#include "host/gfx/property_id.h"
#include "host/gfx/texture.h"

namespace Tessaroc {
class DataNode;
}

namespace Host {

struct FieldLinks;

enum class ValueKind : uint8_t { Float, Integer, Vector, Matrix, Texture, Buffer };

/// A view of one shader value or of an array of them. It copies nothing, so like a string_view it must not outlive what
/// it was made from. Floats keep their bit patterns.
struct ShaderValue {
  ShaderValue(ValueKind valueKind, Tessaroc::ByteView valueBytes) : kind(valueKind), bytes(valueBytes) {}
  ShaderValue(const float& value) : ShaderValue(ValueKind::Float, std::span(&value, 1)) {}
  ShaderValue(const int& value) : ShaderValue(ValueKind::Integer, std::span(&value, 1)) {}
  ShaderValue(const Vec4& value) : ShaderValue(ValueKind::Vector, std::span(&value, 1)) {}
  ShaderValue(const Mat4& value) : ShaderValue(ValueKind::Matrix, std::span(&value, 1)) {}
  ShaderValue(const TextureView& value) : ShaderValue(ValueKind::Texture, std::span(&value, 1)) {}
  ShaderValue(const BufferRange& value) : ShaderValue(ValueKind::Buffer, std::span(&value, 1)) {}
  ShaderValue(std::span<const float> values) : ShaderValue(ValueKind::Float, values) {}
  ShaderValue(std::span<const int> values) : ShaderValue(ValueKind::Integer, values) {}
  ShaderValue(std::span<const Vec4> values) : ShaderValue(ValueKind::Vector, values) {}
  ShaderValue(std::span<const Mat4> values) : ShaderValue(ValueKind::Matrix, values) {}

  /// The components of floats, vectors and matrices; empty for the other kinds.
  std::span<const float> Floats() const;

  // These convert between the kinds of number, and give zeros or nothing for what the value does not hold.
  float AsFloat(size_t index = 0) const;
  Vec4 AsVector(size_t index = 0) const;
  Mat4 AsMatrix(size_t index = 0) const;
  TextureView AsTexture() const;
  BufferRange AsBuffer() const;

  ValueKind kind;
  Tessaroc::ByteView bytes;

 private:
  template <class T>
  ShaderValue(ValueKind valueKind, std::span<const T> values)
      : kind(valueKind), bytes(reinterpret_cast<const uint8_t*>(values.data()), values.size_bytes()) {}
};

/// Shader values by name. Clearing and assigning keep the memory. Colours are vectors, and are not converted.
class PropertyBlock {
 public:
  /// `value` must not point into this block.
  void Set(PropertyId id, const ShaderValue& value);
  void SetFloat(PropertyId id, float value) { Set(id, value); }
  void SetInteger(PropertyId id, int value) { Set(id, value); }
  void SetVector(PropertyId id, Vec4 value) { Set(id, value); }
  void SetMatrix(PropertyId id, const Mat4& value) { Set(id, value); }
  void SetTexture(PropertyId id, TextureView value) { Set(id, value); }
  void SetVectorArray(PropertyId id, std::span<const Vec4> values) { Set(id, values); }

  /// Valid until the block changes.
  std::optional<ShaderValue> Find(PropertyId id) const;

  template <class Visit>
  void ForEach(Visit visit) const {
    for (const Entry& entry : m_entries) visit(entry.id, ValueOf(entry));
  }

  void Clear();

  /// An object whose members are numbers, lists of up to four numbers, or textures: "white", "black" or an asset.
  void Read(const Tessaroc::DataNode& node, const FieldLinks& links);
  static std::string_view FileForm() {
    return "object of numbers, lists of up to 4 numbers, or textures: \"white\", \"black\" or a Host.Texture asset";
  }

 private:
  struct Entry {
    PropertyId id;
    ValueKind kind;
    uint32_t offset;
    uint32_t size;
    uint32_t capacity;
  };

  ShaderValue ValueOf(const Entry& entry) const {
    return {entry.kind, Tessaroc::ByteView(m_bytes).subspan(entry.offset, entry.size)};
  }

  std::vector<Entry> m_entries;  // By hash.
  Tessaroc::Bytes m_bytes;
};

/// The keywords that are switched on.
class KeywordSet {
 public:
  void Set(Keyword keyword, bool enabled);
  bool Has(Keyword keyword) const { return std::ranges::find(m_enabled, keyword) != m_enabled.end(); }
  std::span<const Keyword> All() const { return m_enabled; }
  void Clear() { m_enabled.clear(); }

  /// A list of names.
  void Read(const Tessaroc::DataNode& node, const FieldLinks& links);
  static std::string_view FileForm() { return "list of keyword names"; }

 private:
  std::vector<Keyword> m_enabled;
};

}  // namespace Host
