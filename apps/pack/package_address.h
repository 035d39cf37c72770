#pragma once

#include <optional>
#include <string>

namespace Pack {

/// Why a store release at `address` must not go into `package`, or nothing when it may: its devices take up only a
/// catalogue of the address that the Boot of their first scene names, and one of another address would leave them
/// asking that address for every later release; nor into one whose Boot gives no address, as its devices do not
/// start. A folder that holds no settings.json yet, or whose first scene holds no Boot, has no address to compare.
/// Throws IoError and FormatError for a package that cannot be read.
std::optional<std::string> WrongPackageAddress(const std::string& package, const std::string& address);

}  // namespace Pack
