/*
 * Holds the one bridge that all Java calls go through, a scriptless ScriptedBridge at first.
 */
#include "host/java/java.h"

#include "base/global.h"
#include "host/java/scripted_bridge.h"

namespace Host::Java {
namespace {

struct Installed {
  std::shared_ptr<Bridge> bridge = std::make_shared<ScriptedBridge>();
};

}  // namespace

Bridge& Bridge::Current() { return *Tessaroc::Global<Installed>().bridge; }

// Drops the previous bridge, so a reference from Current must not be kept across this.
void Bridge::Install(std::shared_ptr<Bridge> bridge) {
  if (!bridge) throw Tessaroc::ArgumentNullError("bridge");
  Tessaroc::Global<Installed>().bridge = std::move(bridge);
}

}  // namespace Host::Java
