#pragma once

#include <string>

/// Chooses between the master and the backup host of the package's settings, and remembers the choice across starts.
namespace Framework::Resource::HotUpdate::CdnSelector {

/// The address on the preferred host. That host stays the chosen one, whatever is rolled later.
std::string ValidateAddressableURL(const std::string& url);

/// An address of the catalogue, moved to the host that ValidateAddressableURL chose.
std::string OnChosenHost(const std::string& url);

/// Prefers the other host from the next start on.
void Roll();

}  // namespace Framework::Resource::HotUpdate::CdnSelector
