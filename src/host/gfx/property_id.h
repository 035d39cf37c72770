#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Host {

/// The name of a shader value, keyword or pass tag, kept as its hash. A literal is hashed while compiling.
class PropertyId {
 public:
  constexpr PropertyId() = default;
  template <size_t N>
  consteval PropertyId(const char (&name)[N]) : m_hash(HashOf(name)), m_literal(name) {}
  constexpr PropertyId(std::string_view name) : m_hash(HashOf(name)) {}
  PropertyId(const std::string& name) : m_hash(HashOf(name)) {}

  constexpr bool IsEmpty() const { return m_hash == 0; }
  constexpr uint64_t Hash() const { return m_hash; }
  constexpr bool operator==(const PropertyId& other) const { return m_hash == other.m_hash; }

  /// For messages: the name when it was a literal, else the hash.
  std::string ToString() const { return m_literal ? m_literal : "#" + std::to_string(m_hash); }

 private:
  static constexpr uint64_t HashOf(std::string_view name) {
    uint64_t hash = 0xCBF29CE484222325;
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3;
    return name.empty() ? 0 : hash;
  }

  uint64_t m_hash = 0;
  const char* m_literal = nullptr;
};

using Keyword = PropertyId;
using PassTag = PropertyId;

}  // namespace Host
