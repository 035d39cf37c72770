#pragma once

#include <memory>

#include "host/content/background_task.h"
#include "host/content/catalogue.h"
#include "host/net/http.h"

/// Downloaded bundles, each named by its digest.
namespace Host::Detail::BundleCache {

std::string Folder();

/// By name and size. The content is checked whenever it is obtained.
bool Holds(const Catalogue::BundleEntry& bundle);

// The output of these tasks is the path of a file that has the bundle's size and digest.

/// Takes the cached file when that is sound, and otherwise downloads it.
std::unique_ptr<BackgroundTask> Obtain(const Catalogue::BundleEntry& bundle, Http::Request request);

/// Checks a file outside the cache.
std::unique_ptr<BackgroundTask> Verify(const Catalogue::BundleEntry& bundle, std::string path);

}  // namespace Host::Detail::BundleCache
