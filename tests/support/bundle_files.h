#pragma once

#include <vector>

#include "support/resource_release.h"

namespace Testing {

struct BundleSpec {
  std::string name;
  Files assets;  ///< Without any, the catalogue lists a bundle that has no file.
  std::vector<std::string> dependencies;
};

/// The bundle files and their catalogue, as the resources of a Release.
Files BundleFiles(const std::vector<BundleSpec>& bundles);

}  // namespace Testing
