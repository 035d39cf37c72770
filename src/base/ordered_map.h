/*
 * Keeps the entries in a linked list, which gives the order and the fixed addresses, and adds a
 * hash index from key to list position once the list outgrows a short scan. Lookups go through
 * Locate, which picks the scan or the index, and new entries go through Append, which keeps the
 * index complete. For text keys the index holds views into the list's own keys, so it must never
 * outlast the entries.
 */
#pragma once

#include <initializer_list>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/errors.h"

namespace Tessaroc {

/// A map that iterates in the order of insertion. Lookup, insertion and removal take constant time, and entries keep
/// their addresses. Keys are text, or small values that std::hash knows.
template <class Key, class Mapped>
class OrderedMap {
 public:
  using value_type = std::pair<const Key, Mapped>;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;
  using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& [key, value] : entries) Set(key, value);
  }
  // The index is built anew, because the other map's iterators and views point into its own list.
  OrderedMap(const OrderedMap& other) : m_entries(other.m_entries) { IndexIfLarge(); }
  // Moving a list hands over its nodes, so the iterators and views in the moved index stay valid.
  OrderedMap(OrderedMap&&) noexcept = default;
  // The copy is complete before anything here changes, so a copy that throws leaves this map as it
  // was.
  OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
  OrderedMap& operator=(OrderedMap&&) noexcept = default;

  Mapped* Find(KeyView key) {
    const iterator found = Locate(key);
    return found == end() ? nullptr : &found->second;
  }
  const Mapped* Find(KeyView key) const { return const_cast<OrderedMap*>(this)->Find(key); }
  bool Contains(KeyView key) const { return Find(key) != nullptr; }

  /// Throws KeyNotFoundError for a missing key.
  Mapped& At(KeyView key) {
    if (Mapped* found = Find(key)) return *found;
    throw KeyNotFoundError("the key is not in the map");
  }
  const Mapped& At(KeyView key) const { return const_cast<OrderedMap*>(this)->At(key); }

  /// Adds the entry unless the key is present; tells whether it did.
  bool TryAdd(KeyView key, Mapped value) {
    if (Contains(key)) return false;
    Append(key, std::move(value));
    return true;
  }

  /// Adds the entry, or replaces the value of a key, which keeps its place.
  Mapped& Set(KeyView key, Mapped value) {
    Mapped* found = Find(key);
    return found ? *found = std::move(value) : Append(key, std::move(value));
  }

  Mapped& operator[](KeyView key) {
    Mapped* found = Find(key);
    return found ? *found : Append(key, Mapped());
  }

  bool Remove(KeyView key) {
    const iterator found = Locate(key);
    if (found == end()) return false;
    erase(found);
    return true;
  }

  iterator erase(const_iterator position) {
    // Goes first, while the key that it looks up and the view that it holds still exist. The index
    // stays in use as the map shrinks below nine entries, until the last one is gone.
    m_index.erase(position->first);
    return m_entries.erase(position);
  }
  void clear() {
    m_index.clear();
    m_entries.clear();
  }

  size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  iterator begin() { return m_entries.begin(); }
  iterator end() { return m_entries.end(); }
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }

  /// Order counts.
  bool operator==(const OrderedMap& other) const { return m_entries == other.m_entries; }

 private:
  static constexpr size_t kLargestScanned = 8;

  iterator Locate(KeyView key) {
    // An empty index means at most eight entries, so a scan is enough.
    if (!m_index.empty()) {
      const auto found = m_index.find(key);
      return found == m_index.end() ? end() : found->second;
    }
    iterator entry = begin();
    while (entry != end() && entry->first != key) ++entry;
    return entry;
  }

  // The key must not be present yet: nothing here checks for a duplicate.
  Mapped& Append(KeyView key, Mapped&& value) {
    const iterator entry = m_entries.emplace(end(), Key(key), std::move(value));
    if (m_index.empty()) {
      // The ninth entry makes this index all nine; the tenth then adds only itself below.
      IndexIfLarge();
    } else {
      // Uses the stored key, not the argument, whose text may be gone after the call.
      m_index.emplace(entry->first, entry);
    }
    return entry->second;
  }

  void IndexIfLarge() {
    if (size() <= kLargestScanned) return;
    for (iterator entry = begin(); entry != end(); ++entry) m_index.emplace(entry->first, entry);
  }

  std::list<value_type> m_entries;
  std::unordered_map<KeyView, iterator> m_index;  // Either empty or complete.
};

using TextMap = OrderedMap<std::string, std::string>;

}  // namespace Tessaroc
