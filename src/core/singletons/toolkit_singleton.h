#pragma once

#include "base/global.h"

namespace Tessaroc::Core::Primitives {

/// Made on first use, from any thread. A T whose constructor is not public befriends Tessaroc::Access.
template <class T>
class Singleton {
 public:
  static T& Instance() { return Global<T>(); }
};

}  // namespace Tessaroc::Core::Primitives
