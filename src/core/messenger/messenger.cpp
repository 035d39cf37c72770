#include "core/messenger/messenger.h"

#include <unordered_map>
#include <vector>

#include "base/format.h"
#include "base/global.h"

namespace Tessaroc::Core::MessengerSystem {
namespace {

std::string ListenerTypeName(size_t arity) { return arity == 0 ? "Callback" : Format("Callback`{0}", arity); }

}  // namespace

struct Messenger::Table {
  struct Entry {
    std::shared_ptr<void> listeners;  // Null in an entry that only an absent handler was added to.
    Signature signature;
  };

  static Entry* Find(int eventType) {
    auto& entries = Global<Table>().entries;
    const auto found = entries.find(eventType);
    return found == entries.end() ? nullptr : &found->second;
  }

  std::unordered_map<int, Entry> entries;
  std::vector<int> permanent;
};

std::shared_ptr<void>& Messenger::PrepareToAdd(int eventType, Signature signature, bool hasHandler) {
  Table::Entry& entry = Global<Table>().entries[eventType];
  if (entry.listeners && !hasHandler) throw NullReferenceError("the listener to add is absent");
  if (entry.listeners && *entry.signature.type != *signature.type) {
    throw ListenerException(
        Format("Attempting to add listener with inconsistent signature for event type {0}.Current listeners have type "
               "{1} and listener being added has type {2} .",
               eventType, ListenerTypeName(entry.signature.arity), ListenerTypeName(signature.arity)));
  }
  entry.signature = signature;
  return entry.listeners;
}

void* Messenger::PrepareToRemove(int eventType, Signature signature, bool hasHandler) {
  const Table::Entry* entry = Table::Find(eventType);
  if (!entry) {
    throw ListenerException(Format(
        "Attempting to remove listener for type \"{0}\" but Messenger does't know about this event type.", eventType));
  }
  if (!entry->listeners) {
    throw ListenerException(
        Format("Attempting to remove listener with for event type \"{0}\" but current listener is null", eventType));
  }
  if (!hasHandler) throw NullReferenceError("the listener to remove is absent");
  if (*entry->signature.type != *signature.type) {
    throw ListenerException(
        Format("Attempting to remove listener with inconsistent signature for event type {0}. Current listeners have "
               "type {1} and listener being removed has type {2}",
               eventType, ListenerTypeName(entry->signature.arity), ListenerTypeName(signature.arity)));
  }
  return entry->listeners.get();
}

void* Messenger::PrepareToBroadcast(int eventType, Signature signature, MessengerMode mode) {
  const Table::Entry* entry = Table::Find(eventType);
  if (!entry) {
    if (mode == MessengerMode::DontRequireListener) return nullptr;
    throw BroadcastException(Format(
        "Broadcasting meseage \"{0}\" but not listener found . Try marking the message with Messenger.MaskAsPermanent",
        eventType));
  }
  if (!entry->listeners || *entry->signature.type != *signature.type)
    throw CreateBroadcastSignatureException(eventType);
  return entry->listeners.get();
}

void Messenger::Drop(int eventType) { Global<Table>().entries.erase(eventType); }

void Messenger::MarkAsPermanent(int eventType) { Global<Table>().permanent.push_back(eventType); }

void Messenger::Cleanup() {
  for (const int eventType : Global<Table>().permanent) Drop(eventType);
}

BroadcastException Messenger::CreateBroadcastSignatureException(int eventType) {
  return BroadcastException(
      Format("Broadcasting message \"{0}\" but listeners have a different signature than the broadcaster.", eventType));
}

}  // namespace Tessaroc::Core::MessengerSystem
