#pragma once

#include "base/errors.h"
#include "host/system/crash_reporter.h"
#include "sdk/track/log_track_manager.h"

namespace SDK::Track {

/// Writes to the host's crash reporter.
class FirebaseTrack final : public ILogTrack {
 public:
  void Init() override {}
  void Log(const std::string& content) override { Host::CrashReporter::Breadcrumb(content); }
  void LogException(const std::exception& ex) override {
    Host::CrashReporter::NonFatalException(Tessaroc::ErrorText(ex));
  }
  void Dispose() override {}
};

}  // namespace SDK::Track
