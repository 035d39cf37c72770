#include "host/system/address_forms.h"

#include <algorithm>
#include <regex>

#include "base/format.h"
#include "base/text.h"

namespace Host::AddressForms {
namespace {

using Tessaroc::DataNode;
using Tessaroc::Format;

bool IsHostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

/// "host", or "host:port" when `portNeeded`. A host is a name, an IPv4 address, or an IPv6 one in brackets.
bool IsHostAndPort(std::string_view text, bool portNeeded) {
  const size_t hostEnd = text.starts_with('[') ? text.find(']') + 1 : std::min(text.find(':'), text.size());
  const std::string_view host = text.substr(0, hostEnd);
  const std::string_view rest = text.substr(hostEnd);
  const bool hostFits =
      host.starts_with('[') ? host.size() > 2 : !host.empty() && std::ranges::all_of(host, IsHostCharacter);
  if (rest.empty()) return hostFits && !portNeeded;
  const std::string_view digits = rest.substr(1);
  const bool allDigits = !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
  const auto port = rest.starts_with(':') && allDigits ? Tessaroc::ParseNumber<int>(digits) : std::nullopt;
  return hostFits && port && *port >= 1 && *port <= 65535;
}

}  // namespace

std::string ReadHost(const DataNode& node) {
  if (!IsHostAndPort(node.Text(), false))
    node.Fail(Format("expected a host and an optional port, as \"cdn.example:8080\", not \"{0}\"", node.Text()));
  return node.Text();
}

std::string ReadEndpoint(const DataNode& node) {
  constexpr std::string_view kScheme = "tcp://";
  const std::string& text = node.Text();
  if (!text.starts_with(kScheme) || !IsHostAndPort(std::string_view(text).substr(kScheme.size()), true))
    node.Fail(Format("expected \"tcp://host:port\", not \"{0}\"", text));
  return text;
}

bool IsContentAddress(std::string_view text) {
  static const std::regex kForm(
      R"(https?://[a-z0-9]([a-z0-9.-]*[a-z0-9])?(:[0-9]{1,5})?(/[a-z0-9._~!$&'()*+,;=:@%-]+)*)");
  const std::string path = std::string(text) + "/";
  return std::regex_match(text.begin(), text.end(), kForm) && !Tessaroc::Contains(path, "/./") &&
         !Tessaroc::Contains(path, "/../");
}

std::string ReadWebAddress(const DataNode& node) {
  const std::string& text = node.Text();
  if (!IsContentAddress(text)) {
    node.Fail(
        Format("expected a lower-case http:// or https:// address without a slash at the end, as "
               "\"https://cdn.example/game\", not \"{0}\"",
               text));
  }
  return text;
}

}  // namespace Host::AddressForms
