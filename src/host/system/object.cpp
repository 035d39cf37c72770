/*
 * Numbers objects from one atomic counter, beginning at 1, and throws the errors of a dead Ref.
 */
#include "host/system/object.h"

#include <atomic>

#include "base/errors.h"

namespace Host {

Object::Object() {
  static constinit std::atomic<int64_t> lastId = 0;
  m_id = ++lastId;
}

void Detail::ThrowDeadRef(bool wasSet) {
  throw Tessaroc::NullReferenceError(wasSet ? "the object has been destroyed" : "the reference is empty");
}

}  // namespace Host
