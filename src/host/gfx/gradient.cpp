/*
 * Evaluates a gradient by running the same search and blend over the colour keys and the alpha
 * keys separately.
 */
#include "host/gfx/gradient.h"

#include "host/scene/fields.h"

namespace Host {
namespace {

template <class T>
T Blend(const std::vector<Gradient::Key<T>>& keys, float time) {
  const Gradient::Key<T>* before = nullptr;
  const Gradient::Key<T>* after = nullptr;
  // One pass over unsorted keys finds the last one at or before `time` and the first one after it.
  // Of several keys at one time, the later in the list wins as `before`.
  for (const Gradient::Key<T>& key : keys) {
    if (key.time <= time && (!before || key.time >= before->time)) before = &key;
    if (key.time > time && (!after || key.time < after->time)) after = &key;
  }
  // Outside the keys the nearest one holds.
  if (!before || !after) return before ? before->value : after ? after->value : T(1);
  // `after` is strictly later than `before`, so the divisor is above zero. Keys at 0 and 0.5 with
  // time 0.125 blend by 0.25.
  return glm::mix(before->value, after->value, (time - before->time) / (after->time - before->time));
}

}  // namespace

Color Gradient::Evaluate(float time) const { return {Blend(colorKeys, time), Blend(alphaKeys, time)}; }

void Gradient::Describe(Fields& fields) { fields("colorKeys", colorKeys)("alphaKeys", alphaKeys); }

}  // namespace Host
