#pragma once

#include "base/global.h"

namespace Tessaroc::Framework::Base {

/// Made on first use, from any thread. A T whose constructor is not public befriends Tessaroc::Access.
template <class T>
class Singleton {
 public:
  static T& Instance() { return Global<T>(); }
};

}  // namespace Tessaroc::Framework::Base
