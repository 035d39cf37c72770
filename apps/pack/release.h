#pragma once

#include <string>
#include <vector>

namespace Pack {

struct ReleaseOptions {
  std::string content;
  std::vector<std::string> modules;
  std::string version;
  std::string keyFile;
  std::string address;
  std::string cdn;
  std::string package;  ///< Empty for none.
};

/// Adds a version to the CDN folder, and only then points the remote configuration at it. Refuses a version that is
/// there already, because devices may have cached it.
void Release(const ReleaseOptions& options);

}  // namespace Pack
