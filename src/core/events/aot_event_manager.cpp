/*
 * Keeps a chain of handlers for each event id in one shared table and runs the chain when its id
 * is broadcast. The BroadCast forms all end in Raise and differ only in the payload: none, a list,
 * or one value wrapped in a list. An id without a chain is passed over silently in a broadcast,
 * but gives a warning in a removal.
 */
#include "core/events/aot_event_manager.h"

#include <unordered_map>

#include "base/event.h"
#include "base/format.h"
#include "base/global.h"
#include "host/system/console.h"

namespace Framework::Utils {
namespace {

using Tessaroc::Format;
using Payload = AOTEventManager::Payload;

struct EventTable {
  std::unordered_map<int, Tessaroc::Event<void(const Payload&)>> chains;
};

auto& Chains() { return Tessaroc::Global<EventTable>().chains; }

void Raise(int id, const Payload& payload) {
  const auto chain = Chains().find(id);
  if (chain == Chains().end()) return;
  if (chain->second.Empty()) return Host::Console::Warning(Format("广播事件错误，事件{0}没处理函数", id));
  chain->second(payload);
}

}  // namespace

// The first listener of an id creates its chain through operator[].
void AOTEventManager::AddListener(int gameEventType, Handler action) { Chains()[gameEventType].Add(std::move(action)); }

void AOTEventManager::RemoveListener(int gameEventType, const Handler& action) {
  const auto chain = Chains().find(gameEventType);
  if (chain == Chains().end()) {
    return Host::Console::Warning(Format("移除监听错误，事件{0}没有对应的委托", gameEventType));
  }
  chain->second.Remove(action);
  // With the emptied chain gone, a later broadcast of this id is silent instead of giving a
  // warning.
  if (chain->second.Empty()) Chains().erase(chain);
}

void AOTEventManager::BroadCast(int gameEventType) { Raise(gameEventType, std::nullopt); }
void AOTEventManager::BroadCast(int gameEventType, Tessaroc::ValueList objs) { Raise(gameEventType, std::move(objs)); }

void AOTEventManager::BroadCast(int gameEventType, Tessaroc::Value obj) {
  Raise(gameEventType, Tessaroc::ValueList(1, obj));
}

void AOTEventManager::Clear() {
  Host::Console::Log("AOTEventManager.Clear");
  Chains().clear();
}

}  // namespace Framework::Utils
