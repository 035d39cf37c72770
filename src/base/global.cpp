/*
 * Records globals in the order in which they were finished, so that DestroyGlobals can take them
 * back from the newest.
 */
#include "base/global.h"

#include <mutex>
#include <optional>
#include <vector>

namespace Tessaroc {
namespace {

struct Entry {
  std::atomic<void*>* slot;
  void (*destroy)(void*);
};

struct Registry {
  std::recursive_mutex mutex;  // A global's constructor may ask for other globals.
  std::vector<Entry> entries;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::optional<Entry> TakeNewest() {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  if (registry.entries.empty()) return std::nullopt;
  const Entry newest = registry.entries.back();
  registry.entries.pop_back();
  return newest;
}

}  // namespace

void* Detail::MakeGlobal(std::atomic<void*>& slot, void* (*make)(), void (*destroy)(void*)) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  // Tested again under the lock, since another thread may have made it after Global saw null.
  if (!slot.load()) {
    slot.store(make());
    // Recorded only after make() returns, so globals that the constructor asked for stand earlier
    // and outlive this one.
    registry.entries.push_back({&slot, destroy});
  }
  return slot.load();
}

void DestroyGlobals() {
  // Each turn looks at the list afresh, and so finds what the last destructor made.
  while (const std::optional<Entry> entry = TakeNewest()) {
    entry->destroy(entry->slot->load());
    entry->slot->store(nullptr);
  }
}

}  // namespace Tessaroc
