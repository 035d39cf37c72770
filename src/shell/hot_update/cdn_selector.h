#pragma once

#include <string>

/// Chooses between the master and the backup host of the package's settings, and remembers the choice across starts.
namespace Framework::Resource::HotUpdate::CdnSelector {

/// The address on the preferred host. That host stays the chosen one, whatever is rolled later.
std::string ValidateAddressableURL(const std::string& url);

/// An address of the catalogue, moved to the host that ValidateAddressableURL chose.
std::string OnChosenHost(const std::string& url);

/// `url` on the backup host, whichever is chosen. The backup takes the master's place only where the master is the
/// whole authority of the address: its host, and its port when the master names one. So an address is moved once,
/// and never in its path: with the master "127.0.0.1" and the backup "127.0.0.1:8080", "http://127.0.0.1/g" becomes
/// "http://127.0.0.1:8080/g", which stays as it is.
std::string OnBackupHost(const std::string& url);

/// Prefers the other host from the next start on. The preferences store writes it, with the other preferences, when
/// the application pauses or ends.
void Roll();

}  // namespace Framework::Resource::HotUpdate::CdnSelector
