#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/graph/descriptions.h"

namespace Tessaroc::Rendering {

/// Keeps released resources by their description, for later passes and frames.
template <class Desc, class Resource>
class RenderGraphResourcePool {
  struct Shelf;

 public:
  static constexpr int kStaleResourceLifetime = 10;

  struct Loan {
    std::unique_ptr<Resource> resource;
    Shelf* shelf = nullptr;
  };

  /// The newest idle resource. When there is none, the caller puts a new one into the loan.
  Loan Take(const Desc& desc) {
    Shelf& shelf = m_shelves[desc];
    ++shelf.lent;
    if (shelf.idle.empty()) return {nullptr, &shelf};
    Loan loan{std::move(shelf.idle.back().resource), &shelf};
    shelf.idle.pop_back();
    return loan;
  }

  void Return(Loan& loan, int frame) {
    Shelf& shelf = *std::exchange(loan.shelf, nullptr);
    --shelf.lent;
    const auto age = [](const Idle& idle) { return idle.resource->Handle().serial; };
    const auto place = std::ranges::upper_bound(shelf.idle, loan.resource->Handle().serial, {}, age);
    shelf.idle.insert(place, {std::move(loan.resource), frame});
  }

  /// Destroys what has been idle for more than kStaleResourceLifetime frames.
  void Purge(int frame) {
    for (auto entry = m_shelves.begin(); entry != m_shelves.end();) {
      Shelf& shelf = entry->second;
      std::erase_if(shelf.idle, [&](const Idle& idle) { return idle.frame + kStaleResourceLifetime < frame; });
      entry = shelf.idle.empty() && shelf.lent == 0 ? m_shelves.erase(entry) : std::next(entry);
    }
  }

  /// Only while nothing is lent.
  void Cleanup() { m_shelves.clear(); }

  size_t IdleCount() const {
    size_t count = 0;
    for (const auto& [desc, shelf] : m_shelves) count += shelf.idle.size();
    return count;
  }

 private:
  struct Idle {
    std::unique_ptr<Resource> resource;
    int frame;
  };
  struct Shelf {
    std::vector<Idle> idle;
    int lent = 0;
  };
  struct Hasher {
    size_t operator()(const Desc& desc) const { return desc.Hash(); }
  };

  std::unordered_map<Desc, Shelf, Hasher> m_shelves;
};

using TexturePool = RenderGraphResourcePool<TextureDesc, Host::Texture>;
using BufferPool = RenderGraphResourcePool<BufferDesc, Host::Buffer>;

}  // namespace Tessaroc::Rendering
