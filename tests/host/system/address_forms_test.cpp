#include "host/system/address_forms.h"

#include <gmock/gmock.h>

#include "base/data_node.h"
#include "base/errors.h"
#include "support/small_stack.h"

namespace Testing {
namespace {

using Host::AddressForms::FaultOfContentAddress;
using Host::AddressForms::FaultOfServiceAddress;
using testing::HasSubstr;
using namespace std::string_literals;

const std::string kNotDotted =
    "the host ends in a number, so it must be an IPv4 address of four decimal numbers from 0 to 255 without leading "
    "zeros";
const std::string kLong = "http://cdn.example/" + std::string(40'000, 'a');

TEST(AddressForms, AContentAddressIsTakenOrRefusedWithItsFault) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://cdn.example", ""},
      {"https://cdn-2.example:8443/game/v1", ""},
      {"http://cdn.example/Game/Android", ""},
      {"http://cdn.example/my%2Dgame/%2d%7E", ""},
      {"http://[::1]:8080/cdn", ""},
      {"http://[2001:db8::7]/cdn", ""},
      {"http://127.0.0.1:65535/a/b...c/~x!$&'()*+,;=:@", ""},
      {"cdn.example/game", "the scheme http:// or https:// is missing"},
      {"HTTP://cdn.example", "the scheme must be in lower case"},
      {"ftp://cdn.example", "the scheme ftp is neither http nor https"},
      {"http://", "the host is missing"},
      {"http:///game", "the host is missing"},
      {"http://CDN.example", "the host must be in lower case"},
      {"http://cdn..example", "the host has an empty label"},
      {"http://cdn.example./a", "the host has an empty label"},
      {"http://-cdn.example", "a label of the host begins or ends with \"-\""},
      {"http://cdn_1.example", "the host holds \"_\""},
      {"http://user:secret@cdn.example", "user info is not taken"},
      {"http://cdn.example/a@b", ""},
      {"http://[::1", "the host in brackets is no IPv6 address"},
      {"http://[::g]/cdn", "the host in brackets is no IPv6 address"},
      {"http://[::1]x/cdn", "the host is followed by \"x\""},
      {"http://[::]/cdn", ""},
      {"http://[::ffff:127.0.0.1]/cdn", ""},
      {"http://[::0]/cdn", "the IPv6 address must be written in its standard form, [::]"},
      {"http://[0:0::1]/cdn", "the IPv6 address must be written in its standard form, [::1]"},
      {"http://[2001:DB8::7]/cdn", "the IPv6 address must be written in its standard form, [2001:db8::7]"},
      {"http://[::1\0x]/cdn"s, "the host in brackets is no IPv6 address"},
      {"http://[fe80::1%25eth0]/cdn", "the host in brackets is no IPv6 address"},
      {"http://0.0.0.0/cdn", ""},
      {"http://10.200.0.255/cdn", ""},
      {"http://1.2.3.example/cdn", ""},
      {"http://0x7f.example/cdn", ""},
      {"http://cdn.0xg/cdn", ""},
      {"http://010.0.0.1/cdn", kNotDotted},
      {"http://0x7f.1/cdn", kNotDotted},
      {"http://127.1/cdn", kNotDotted},
      {"http://1.2.3/cdn", kNotDotted},
      {"http://3/cdn", kNotDotted},
      {"http://0/cdn", kNotDotted},
      {"http://4294967295/cdn", kNotDotted},
      {"http://256.0.0.1/cdn", kNotDotted},
      {"http://1.2.3.4.5/cdn", kNotDotted},
      {"http://cdn.example.0x1f/cdn", kNotDotted},
      {"http://cdn.0x/cdn", kNotDotted},
      {"http://cdn.example:0", "the port 0 is not from 1 to 65535"},
      {"http://cdn.example:65536", "the port 65536 is not from 1 to 65535"},
      {"http://cdn.example:100000", "the port 100000 is not from 1 to 65535"},
      {"http://cdn.example:080", "the port 080 has a leading zero"},
      {"http://cdn.example:008100", "the port 008100 has a leading zero"},
      {"http://cdn.example:00", "the port 00 has a leading zero"},
      {"http://cdn.example:", "the port is empty"},
      {"http://cdn.example:8a", "the port \"8a\" is no number"},
      {"http://cdn.example/game?v=1", "a query is not taken"},
      {"http://cdn.example/game#top", "a fragment is not taken"},
      {"http://cdn.example/", "a slash at the end is not taken"},
      {"http://cdn.example/game/", "a slash at the end is not taken"},
      {"http://cdn.example//game", "the path has an empty segment"},
      {"http://cdn.example/a/../b", "the path has a segment \".\" or \"..\""},
      {"http://cdn.example/./b", "the path has a segment \".\" or \"..\""},
      {"http://cdn.example/%2e%2E/b", "the path has a segment \".\" or \"..\""},
      {"http://cdn.example/a%2", "the path has a \"%\" that two hexadecimal digits do not follow"},
      {"http://cdn.example/a%zz", "the path has a \"%\" that two hexadecimal digits do not follow"},
      {"http://cdn.example/a%20b/%7e%80%ff", ""},
      {"http://cdn.example/x%2F", "the path holds an encoded slash \"%2F\", which servers read as a slash"},
      {"http://cdn.example/%2F", "the path holds an encoded slash \"%2F\", which servers read as a slash"},
      {"http://cdn.example/a%2fb", "the path holds an encoded slash \"%2f\", which servers read as a slash"},
      {"http://cdn.example/a%00", "the path holds \"%00\", which encodes a control character that servers refuse"},
      {"http://cdn.example/a%1F", "the path holds \"%1F\", which encodes a control character that servers refuse"},
      {"http://cdn.example/a%7f", "the path holds \"%7f\", which encodes a control character that servers refuse"},
      {"http://cdn.example/a b", "the path holds the byte 0x20"},
      {"http://cdn.example/a\\b", "the path holds \"\\\""},
      {kLong, "it is 40019 characters long, and an address has at most 2048"},
  };
  for (const auto& [address, fault] : cases) {
    EXPECT_EQ(FaultOfContentAddress(address).value_or(""), fault) << address;
    EXPECT_EQ(Host::AddressForms::IsContentAddress(address), fault.empty()) << address;
  }
  const std::string longest = "http://cdn.example/" + std::string(Host::AddressForms::kLongestAddress - 19, 'a');
  EXPECT_EQ(FaultOfContentAddress(longest), std::nullopt);
  EXPECT_TRUE(FaultOfContentAddress(longest + "a"));
}

TEST(AddressForms, AServiceAddressIsAContentAddressThatEndsInASlash) {
  const std::pair<std::string, std::string> cases[] = {
      {"http://vms.example/", ""},
      {"https://127.0.0.1:8443/game/", ""},
      {"garbage", "it must end with a slash"},
      {"http://vms.example", "it must end with a slash"},
      {"ftp://x/", "the scheme ftp is neither http nor https"},
      {"http://vms.example//", "the path has an empty segment"},
      {"http:///", "the host is missing"},
      {"http://vms.example/?a/", "a query is not taken"},
  };
  for (const auto& [address, fault] : cases) {
    const std::string found = FaultOfServiceAddress(address).value_or("");
    EXPECT_TRUE(fault.empty() ? found.empty() : found.starts_with(fault)) << address << ": " << found;
  }
}

TEST(AddressForms, ALongAddressIsRefusedOnASmallStack) {
  std::optional<std::string> fault;
  OnASmallStack([&] { fault = FaultOfContentAddress(kLong + "/" + kLong); });
  EXPECT_THAT(fault.value_or(""), HasSubstr("characters long"));
  OnASmallStack([&] { fault = FaultOfContentAddress("http://cdn.example/" + std::string(2000, 'a')); });
  EXPECT_EQ(fault, std::nullopt);
}

TEST(AddressForms, AFieldNamesTheFormAndTheFaultButNotALongValueWhole) {
  const auto failure = [](std::string (*read)(const Tessaroc::DataNode&), const std::string& text) {
    try {
      read(Tessaroc::DataNode::Parse("{\"a\": \"" + text + "\"}", "settings.json")["a"]);
    } catch (const Tessaroc::FormatError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_THAT(failure(&Host::AddressForms::ReadHost, "[::1]:8080"), testing::IsEmpty());
  EXPECT_THAT(failure(&Host::AddressForms::ReadHost, "CDN.example"),
              HasSubstr("settings.json: a: expected a host and an optional port, as \"cdn.example:8080\", not "
                        "\"CDN.example\": the host must be in lower case"));
  EXPECT_THAT(failure(&Host::AddressForms::ReadEndpoint, "tcp://[::1]"), HasSubstr("the port is missing"));
  EXPECT_THAT(failure(&Host::AddressForms::ReadEndpoint, "tcp://127.1:7100"), HasSubstr(kNotDotted));
  EXPECT_THAT(failure(&Host::AddressForms::ReadHost, "[::0]:08080"), HasSubstr("standard form, [::]"));
  const std::string refused = failure(&Host::AddressForms::ReadWebAddress, kLong);
  EXPECT_THAT(refused, HasSubstr("... (40019 characters)\": it is 40019 characters long"));
  EXPECT_LT(refused.size(), 400u);
}

}  // namespace
}  // namespace Testing
