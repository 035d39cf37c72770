/*
 * Matches the whole address against one pattern, which lets dot segments through, and then looks
 * for those by text.
 */
#include "address.h"

#include <regex>

#include "base/text.h"

namespace Pack {

std::string AddressProblem(const std::string& address) {
  static const std::regex kForm(
      R"(https?://[a-z0-9]([a-z0-9.-]*[a-z0-9])?(:[0-9]{1,5})?(/[a-z0-9._~!$&'()*+,;=:@%-]+)*)");
  // With the slash added, an address that ends in /.. is found too.
  if (!std::regex_match(address, kForm) || Tessaroc::Contains(address + "/", "/./") ||
      Tessaroc::Contains(address + "/", "/../")) {
    return address + " is no lower-case http:// or https:// address with a host and without a slash at the end";
  }
  return "";
}

}  // namespace Pack
