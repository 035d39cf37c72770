#pragma once

#include <vector>

#include "host/ui/tween.h"

namespace Framework::Utils {

/// Hands out tween sequences and remembers them, so that their owner can finish them all at once.
class SequencePool {
 public:
  Host::Sequence Get();

  /// Makes every sequence jump to its end and complete.
  void Clear();

 private:
  std::vector<Host::Sequence> m_list;
};

}  // namespace Framework::Utils
