/*
 * Runs the work on a thread of its own with the given stack size and blocks the caller until it
 * returns.
 */
#include "support/small_stack.h"

#include <pthread.h>

#include <memory>
#include <stdexcept>

namespace Testing {

void OnASmallStack(const std::function<void()>& work, size_t bytes) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  // The thread gets only a bare pointer to this copy, which stays alive because the join below
  // comes before the end of this scope.
  auto task = std::make_unique<std::function<void()>>(work);
  pthread_t thread;
  const auto run = [](void* argument) -> void* {
    (*static_cast<std::function<void()>*>(argument))();
    return nullptr;
  };
  const int started = pthread_create(&thread, &attributes, run, task.get());
  pthread_attr_destroy(&attributes);
  if (started != 0) throw std::runtime_error("cannot start a thread");
  pthread_join(thread, nullptr);
}

}  // namespace Testing
