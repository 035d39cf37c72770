#pragma once

#include "sdk/track/log_track_manager.h"

namespace SDK::Track {

/// Writes to the host's crash reporter. Never throws: a failure of the reporter goes to the plain log.
class FirebaseTrack final : public ILogTrack {
 public:
  void Init() override {}
  void Log(const std::string& content) override;
  void LogException(const std::exception& ex) override;
  void Dispose() override {}
};

}  // namespace SDK::Track
