#pragma once

#include <span>
#include <utility>
#include <vector>

#include "base/global.h"
#include "host/scene/component.h"

namespace Host {

/// A component that is on a list of its kind while it is active and enabled.
template <class T>
class Listed : public Component {
 public:
  /// In the order of enabling. Valid until one is enabled or disabled.
  static std::span<T* const> AllEnabled() {
    List& list = Tessaroc::Global<List>();
    if (std::exchange(list.hasHoles, false)) {
      std::erase(list.items, nullptr);
      for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->m_place = i;
    }
    return list.items;
  }

 protected:
  void OnEnable() override {
    List& list = Tessaroc::Global<List>();
    m_place = list.items.size();
    list.items.push_back(static_cast<T*>(this));
  }

  void OnDisable() override {
    List& list = Tessaroc::Global<List>();
    if (m_place >= list.items.size() || list.items[m_place] != this) return;
    list.items[m_place] = nullptr;
    list.hasHoles = true;
  }

 private:
  struct List {
    std::vector<T*> items;
    bool hasHoles = false;
  };

  size_t m_place = 0;
};

}  // namespace Host
