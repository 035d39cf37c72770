#pragma once

#include <unordered_map>

#include "base/event.h"
#include "wirelet/codec/protocol_types.h"

namespace WireletHelper {

/// Handlers by passthrough, each of which runs at most once.
template <class Handler>
class ReplyHandlers {
 public:
  /// Ignores an empty handler.
  void Add(const std::string& passthrough, Handler handler) {
    if (handler) m_handlers.insert_or_assign(passthrough, std::move(handler));
  }

  /// Removes the handler and returns it; an empty one when there is none.
  Handler Take(const std::string& passthrough) {
    auto node = m_handlers.extract(passthrough);
    return node ? std::move(node.mapped()) : Handler();
  }

  void Clear() { m_handlers.clear(); }

 private:
  std::unordered_map<std::string, Handler> m_handlers;
};

/// Handlers by URI, for every message that comes under it.
template <class Argument = const Message&>
class PushHandlers {
 public:
  using List = Tessaroc::Event<void(Argument)>;

  void Add(const std::string& uri, typename List::Listener handler) { m_lists[uri].Add(std::move(handler)); }

  void Remove(const std::string& uri, const typename List::Listener& handler) {
    const auto found = m_lists.find(uri);
    if (found != m_lists.end() && found->second.Remove(handler) && found->second.Empty()) m_lists.erase(found);
  }

  /// A snapshot, which may be empty.
  List Find(const std::string& uri) const {
    const auto found = m_lists.find(uri);
    return found == m_lists.end() ? List() : found->second;
  }

 private:
  std::unordered_map<std::string, List> m_lists;
};

}  // namespace WireletHelper
