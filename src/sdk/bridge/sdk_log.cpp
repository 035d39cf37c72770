/*
 * Decides whether SDK log lines are written, and sends them to the host console.
 */
#include "sdk/bridge/sdk_log.h"

#include <atomic>

#include "host/system/console.h"
#include "sdk/bridge/qev_settings.h"

namespace Tessaroc::SdkLog {

namespace {

struct Gate {
  std::atomic<bool> debugEnable = false;
};

}  // namespace

// A false environment opens the gate by itself; when it is true, debugEnable decides.
bool IsOpen() { return !Internal::QevSettings::Environment() || Global<Gate>().debugEnable; }
void SetDebugEnable(bool debugEnable) { Global<Gate>().debugEnable = debugEnable; }

void Log(QevLogType type, std::string_view tag, std::string_view message) {
  using Host::Console::Kind;
  // Repeats Write()'s test, since Log() can be called directly.
  if (!IsOpen()) return;
  Host::Console::Write(type == QevLogType::QevWarn ? Kind::Warning : Kind::Plain, Format("[{0}] {1}", tag, message));
}

}  // namespace Tessaroc::SdkLog
