#pragma once

#include <map>
#include <string>

namespace Testing {

using Files = std::map<std::string, std::string>;

/// One revision of a game's resources. It writes its files without the updater's code.
struct Release {
  int revision = 0;
  Files resources;
  Files tables;

  /// The MD5s of the two manifests.
  struct Versions {
    std::string resources;
    std::string tables;
  };

  struct Servers {
    std::string cdnUrl;
    std::string ossUrl;
    bool flatManifests = false;
  };

  /// As the built-in files of the package 1.0.<revision>, with the updater's template and configuration.
  void Install(const std::string& packageFolder, const Servers& servers) const;

  /// Under a web root. The manifests lie in "version_list", and the remote configuration has the id "w1".
  Versions Publish(const std::string& root, const Servers& servers) const;
};

std::string Md5Of(std::string_view content);

/// The name of a file on the servers; `folder` is "resource" or "data".
std::string RemoteName(std::string_view folder, std::string_view name, std::string_view content);

/// Bytes that do not repeat.
std::string Noise(size_t size, unsigned seed = 1);

}  // namespace Testing
