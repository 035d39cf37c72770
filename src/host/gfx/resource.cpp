/*
 * Keeps resources in numbered slots and finds them by slot and serial. Retire only queues a slot,
 * so the resource can still be found until FreeRetired empties the slot for reuse. Each Add gives
 * a new serial, so an old id does not match the slot's next occupant.
 */
#include "host/gfx/resource.h"

#include <vector>

#include "base/global.h"

namespace Host::Resources {
namespace {

struct Table {
  ~Table() {
    // With its id cleared, a resource whose owner is destroyed after the table is ignored by
    // Retire.
    for (const auto& resource : slots) {
      if (resource) resource->id = {};
    }
  }

  std::vector<std::shared_ptr<Resource>> slots;
  std::vector<uint32_t> free;
  std::vector<uint32_t> retired;
};

}  // namespace

void Add(std::shared_ptr<Resource> resource) {
  static constinit uint32_t lastSerial = 0;
  Table& table = Tessaroc::Global<Table>();
  if (table.free.empty()) {
    // The size before growing is the index of the new slot: with three slots in use, it is 3.
    table.free.push_back(table.slots.size());
    table.slots.emplace_back();
  }
  const uint32_t slot = table.free.back();
  table.free.pop_back();
  // Counting starts at 1, because serial 0 marks an empty id.
  resource->id = {slot, ++lastSerial};
  table.slots[slot] = std::move(resource);
}

void Retire(const Resource& resource) {
  if (resource.id) Tessaroc::Global<Table>().retired.push_back(resource.id.slot);
}

Resource* Find(ResourceId id) {
  const Table& table = Tessaroc::Global<Table>();
  Resource* resource = id.slot < table.slots.size() ? table.slots[id.slot].get() : nullptr;
  return resource && resource->id == id ? resource : nullptr;
}

void FreeRetired() {
  Table& table = Tessaroc::Global<Table>();
  for (const uint32_t slot : table.retired) {
    table.slots[slot].reset();
    table.free.push_back(slot);
  }
  table.retired.clear();
}

void DropDeviceObjects() {
  for (const auto& resource : Tessaroc::Global<Table>().slots) {
    if (resource) resource->onDevice.reset();
  }
}

}  // namespace Host::Resources
