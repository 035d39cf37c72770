#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/content/catalogue.h"
#include "support/test_app.h"

namespace Testing {

struct ContentBundle {
  std::string key;
  std::map<std::string, std::string> files;
  std::vector<std::string> dependencies;
  std::vector<std::string> labels;
};

/// With a key that is made for this process.
std::string SignCatalogue(const Host::Catalogue::Listing& listing);

/// Writes the bundles and their catalogue into `folder`, which is reached at `address`. Returns the catalogue.
std::string PublishContent(const std::string& folder, const std::string& address,
                           const std::vector<ContentBundle>& bundles);

/// Makes this the package's catalogue, and restarts the application, which then trusts its key.
void InstallCatalogue(TestApp& app, std::string_view catalogue);

/// Both, for bundles that lie in the package.
void InstallContent(TestApp& app, const std::vector<ContentBundle>& bundles);

}  // namespace Testing
