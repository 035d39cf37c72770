#pragma once

#include <string>

namespace Pack {

struct ResourceOptions {
  std::string content;
  std::string tables;  ///< Empty for none.
  std::string version;
  std::string address;
  std::string backup;  ///< Empty for the same as `address`.
  std::string service;
  std::string channel = "default";
  std::string cdn;
  std::string package;  ///< Empty for none.
};

/// Adds the bundles, their catalogue, the tables and the two manifests to the CDN folder, all named by their digests.
/// Last comes "version.json", which holds what the version service is to answer.
void PackResources(const ResourceOptions& options);

}  // namespace Pack
