#pragma once

#include <vector>

#include "base/delegate.h"

namespace Framework::Utils {

/// The list that each singleton manager keeps.
struct DestroyActions {
  /// Also runs those that are added meanwhile.
  void RunAndClear() {
    for (size_t i = 0; i < actions.size(); ++i) actions[i]();
    actions.clear();
  }

  std::vector<Tessaroc::Action> actions;
};

}  // namespace Framework::Utils
