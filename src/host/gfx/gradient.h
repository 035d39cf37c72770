#pragma once

#include <vector>

#include "host/system/math.h"

namespace Host {

class Fields;

/// Colour and alpha, each blended linearly between keys of its own, which may be in any order. Without keys it is
/// white and opaque.
struct Gradient {
  template <class T>
  struct Key {
    float time = 0;
    T value{};

    void Describe(auto& fields) { fields("time", time)("value", value); }
  };

  std::vector<Key<Vec3>> colorKeys;
  std::vector<Key<float>> alphaKeys;

  Color Evaluate(float time) const;

  void Describe(Fields& fields);
};

}  // namespace Host
