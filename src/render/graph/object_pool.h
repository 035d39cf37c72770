#pragma once

#include <memory>
#include <vector>

#include "host/gfx/property_block.h"
#include "render/graph/array_pool.h"

namespace Tessaroc::Rendering {

/// Lends the graph's pass data and a pass's temporaries. An object comes back as its last user left it. If it has a
/// `Release()`, which must not throw, that is called when the loan ends, whether or not its pass ran.
class RenderGraphObjectPool {
 public:
  /// Until the execution ends.
  template <class T>
  T& Get() {
    return Lend<T>(m_forExecution);
  }

  /// Gives back, before the execution ends, what Get lent. Throws ArgumentError for an object that is not on loan.
  template <class T>
  void Release(T& value) {
    GiveBack(&value);
  }

  /// Until the current pass ends.
  template <class T>
  std::span<T> GetTempArray(int size) {
    return Lend<TempArray<T>>(m_forPass).array = ArrayPool::Get<T>(size);
  }

  /// Empty; until the current pass ends.
  Host::PropertyBlock& GetTempMaterialPropertyBlock();

  // For the graph.
  void EndPass() { TakeBack(m_forPass); }
  void EndExecution();
  void Cleanup() { m_stacks.clear(); }

 private:
  struct Item {
    virtual ~Item() = default;
    virtual void Release() = 0;
    virtual const void* Address() const = 0;
    size_t stack = 0;
  };

  template <class T>
  struct ItemOf final : Item {
    void Release() override {
      if constexpr (requires { value.Release(); }) value.Release();
    }
    const void* Address() const override { return &value; }
    T value{};
  };

  template <class T>
  struct TempArray {
    void Release() { array = {}; }
    PooledArray<T> array;
  };

  using Items = std::vector<std::unique_ptr<Item>>;

  template <class T>
  T& Lend(Items& loans) {
    static const size_t stack = NextStack();
    if (stack >= m_stacks.size()) m_stacks.resize(stack + 1);
    Items& free = m_stacks[stack];
    if (free.empty()) free.emplace_back(new ItemOf<T>())->stack = stack;
    loans.push_back(std::move(free.back()));
    free.pop_back();
    return static_cast<ItemOf<T>&>(*loans.back()).value;
  }

  static size_t NextStack();
  void GiveBack(const void* address);
  void TakeBack(Items& loans);

  std::vector<Items> m_stacks;
  Items m_forExecution;
  Items m_forPass;
};

}  // namespace Tessaroc::Rendering
