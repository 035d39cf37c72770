/*
 * Forwards log lines and exceptions to the host's crash reporter, with each write run inside a
 * guard that turns a std::exception into a console line.
 */
#include "sdk/track/firebase_track.h"

#include "base/errors.h"
#include "host/system/console.h"
#include "host/system/crash_reporter.h"

namespace SDK::Track {

namespace {

void Report(const auto& write) {
  try {
    write();
  } catch (const std::exception& failure) {
    Host::Console::Log(Tessaroc::ErrorText(failure));
  }
}

}  // namespace

void FirebaseTrack::Log(const std::string& content) {
  Report([&] { Host::CrashReporter::Breadcrumb(content); });
}

void FirebaseTrack::LogException(const std::exception& ex) {
  // The text is built inside the guarded function, so a failure of ErrorText is caught as well.
  Report([&] { Host::CrashReporter::NonFatalException(Tessaroc::ErrorText(ex)); });
}

}  // namespace SDK::Track
