#pragma once

#include "host/system/math.h"

namespace Host {

/// From its bottom left corner.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  bool operator==(const Rect&) const = default;

  /// The four numbers in order, which is also how a file gives them.
  float& operator[](size_t index) { return index == 0 ? x : index == 1 ? y : index == 2 ? width : height; }
};

}  // namespace Host
