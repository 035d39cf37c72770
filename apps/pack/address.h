#pragma once

#include <string>

namespace Pack {

/// Empty when `address` is an http or https address with a host, in lower case, without a query, a fragment, an empty
/// or dot segment or a slash at the end; else why not, with the address. Devices derive every content address from it
/// by joining paths, and refuse content whose address is not exactly theirs.
std::string AddressProblem(const std::string& address);

}  // namespace Pack
