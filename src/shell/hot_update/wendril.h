#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/delegate.h"
#include "host/scene/routine.h"

namespace Framework::Resource::HotUpdate {

/// The remote configuration. A key that its JSON lacks leaves the default, and an unknown key is ignored.
struct Wendril {
  struct ResDetial {
    std::string res_version;
    std::string inject_res_version;
  };

  struct Maintenance {
    bool open = false;
    std::string url;
    std::string notice_url;
  };

  /// For the downloaded game; the shell only keeps it.
  struct Server {
    std::string name;
    Maintenance maintenance;
    std::string url;
    std::string version_min;
    std::string version_max;
    std::vector<std::string> fallback;
  };

  /// Gets a record, or else the reason why there is none.
  using Callback = Tessaroc::Delegate<void(std::optional<Wendril> record, std::string error)>;
  static Host::Routine NewFromUrl(std::string url, Callback callback);

  /// Throws FormatError.
  static Wendril CreateFromJson(std::string_view json);
  /// For the tool that publishes a configuration: throws FormatError at the first key that the reader would ignore,
  /// which there is a misspelling.
  static void CheckKeys(std::string_view json);

  const std::string& GetRemoteResVersion(std::string_view injectEnv) const;

  std::string wendril_id;
  ResDetial res_detail;
  std::string url_store;
  std::vector<Server> servers;
};

}  // namespace Framework::Resource::HotUpdate
