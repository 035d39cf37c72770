#pragma once

#include "host/content/background_task.h"
#include "host/content/stowables.h"

// What the two halves of the addressable asset system share.
namespace Host::Stowables::Detail {

/// The current catalogue, taken up first when there is none. Throws when that fails.
CataloguePtr NeedCatalogue();

/// Logs why `step` failed, for `what` ("load X"), since a handle tells only that it did; the failure goes on.
Host::Detail::Operation::Step Reported(std::string what, Host::Detail::Operation::Step step);

/// Starts to get a verified local file of the bundle, whose path is the task's output.
std::unique_ptr<Host::Detail::BackgroundTask> FetchBundle(const Catalogue::BundleEntry& bundle);

}  // namespace Host::Stowables::Detail
