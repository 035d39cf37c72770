#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "base/errors.h"

namespace Tessaroc::Rendering {

/// Hands out a fixed number of slots to keys: in ascending order at first, then the least recently used one. Every
/// operation but Clear takes constant time, and a full map allocates nothing.
template <class Key>
class ArrayLRU {
 public:
  explicit ArrayLRU(int capacity) {
    if (capacity < 1) throw ArgumentOutOfRangeError("an ArrayLRU needs at least one slot");
    m_links.resize(capacity + 1);
    m_slots.reserve(capacity);
    Clear();
  }

  int Capacity() const { return static_cast<int>(m_links.size()) - 1; }

  void Clear() {
    m_slots.clear();
    m_links.back().next = m_links.back().prev = Capacity();
  }

  /// Leaves the order as it is.
  std::optional<int> Get(const Key& key) const {
    const auto found = m_slots.find(key);
    return found == m_slots.end() ? std::nullopt : std::optional(found->second);
  }

  /// Also makes the slot the most recent.
  std::optional<int> TryGet(const Key& key) {
    const std::optional<int> slot = Get(key);
    if (slot) MoveHead(*slot);
    return slot;
  }

  /// The slot that `key` now has. Throws ArgumentError, changing nothing, when it had one already.
  int Put(const Key& key) {
    if (m_slots.contains(key)) throw ArgumentError("the key is present already");
    int slot = static_cast<int>(m_slots.size());
    if (slot < Capacity()) {
      m_slots.emplace(key, slot);
      LinkAtHead(slot);
    } else {
      slot = m_links.back().prev;
      auto node = m_slots.extract(m_links[slot].key);
      node.key() = key;
      m_slots.insert(std::move(node));
      MoveHead(slot);
    }
    m_links[slot].key = key;
    return slot;
  }

  /// Makes a slot that is in use the most recent.
  void MoveHead(int slot) {
    if (slot < 0 || slot >= std::ssize(m_slots)) throw ArgumentOutOfRangeError("the slot is not in use");
    m_links[m_links[slot].prev].next = m_links[slot].next;
    m_links[m_links[slot].next].prev = m_links[slot].prev;
    LinkAtHead(slot);
  }

 private:
  struct Link {
    int next = 0;
    int prev = 0;
    Key key{};
  };

  void LinkAtHead(int slot) {
    m_links[slot].prev = Capacity();
    m_links[slot].next = m_links.back().next;
    m_links[m_links.back().next].prev = slot;
    m_links.back().next = slot;
  }

  std::vector<Link> m_links;  // A ring through the last link, whose next is the most recent slot.
  std::unordered_map<Key, int> m_slots;
};

}  // namespace Tessaroc::Rendering
