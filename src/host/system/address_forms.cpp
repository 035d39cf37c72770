/*
 * Checks addresses as plain text and gives the first fault found as words for an error, or
 * nothing. The public checks limit the length first, then take off the scheme where there is one,
 * after which AuthorityFault splits host from port and PathFault goes through the segments. The
 * functions that read a DataNode hand a fault to its Fail, with the text cut short by Shown, and
 * otherwise return the text unchanged. Nothing is normalized: a text in another form is refused,
 * not rewritten.
 */
#include "host/system/address_forms.h"

#include <arpa/inet.h>

#include <algorithm>

#include "base/format.h"
#include "base/text.h"

namespace Host::AddressForms {
namespace {

using Fault = std::optional<std::string>;
using Tessaroc::DataNode;
using Tessaroc::Format;

constexpr size_t kLongestHostName = 253;
constexpr size_t kLongestLabel = 63;
constexpr size_t kShownPart = 64;

// Plain range checks do not depend on the locale and, unlike std::isdigit, are defined for
// negative char values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Takes only what IsHex accepts. Setting bit 0x20 turns a capital into its small letter, so 'F'
// becomes 'f' and gives 15.
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

/// A character as an error names it.
std::string Named(char c) {
  // A space, a control character or a byte beyond ASCII would be hard to see in a message, so a
  // space is named "the byte 0x20". The cast keeps bytes from 0x80 up from turning negative.
  if (c > ' ' && c < 0x7f) return Format("\"{0}\"", std::string(1, c));
  return Format("the byte 0x{0:02x}", static_cast<unsigned char>(c));
}

Fault LengthFault(std::string_view text) {
  if (text.size() <= kLongestAddress) return std::nullopt;
  return Format("it is {0} characters long, and an address has at most {1}", text.size(), kLongestAddress);
}

Fault LabelFault(std::string_view label) {
  // This test must come first, since front() and back() need at least one character.
  if (label.empty()) return "the host has an empty label";
  if (label.size() > kLongestLabel) return Format("a label of the host is longer than {0} characters", kLongestLabel);
  if (label.front() == '-' || label.back() == '-') return "a label of the host begins or ends with \"-\"";
  for (const char c : label) {
    if (IsUpper(c)) return "the host must be in lower case";
    if (!IsLower(c) && !IsDigit(c) && c != '-') return "the host holds " + Named(c);
  }
  return std::nullopt;
}

/// The first fault that `check` finds in the pieces of `text` between `separator`s, from `start` on.
Fault FirstPieceFault(std::string_view text, char separator, size_t start, Fault (*check)(std::string_view)) {
  for (;;) {
    // The last piece is checked even when it is empty, so "a." yields "a" and then "", and an
    // empty text yields one empty piece.
    const size_t end = std::min(text.find(separator, start), text.size());
    if (Fault fault = check(text.substr(start, end - start))) return fault;
    if (end == text.size()) return std::nullopt;
    start = end + 1;
  }
}

/// An IPv6 address has many texts, and devices compare hosts as text, so only the one that the system writes is taken.
Fault BracketedHostFault(std::string_view host) {
  // For a lone "[" the count wraps round to a huge one, substr clamps it, and the test for the
  // closing bracket refuses the host. The copy gives inet_pton the terminated string that it
  // needs, and the character test keeps out a null byte, at which it would stop reading.
  const std::string inner(host.substr(1, host.size() - 2));
  const auto isAddressCharacter = [](char c) { return IsHex(c) || c == ':' || c == '.'; };
  in6_addr address{};
  if (!host.ends_with(']') || !std::ranges::all_of(inner, isAddressCharacter) ||
      inet_pton(AF_INET6, inner.c_str(), &address) != 1)
    return "the host in brackets is no IPv6 address";
  char written[INET6_ADDRSTRLEN] = {};
  inet_ntop(AF_INET6, &address, written, sizeof written);
  // "[0:0:0:0:0:0:0:1]" is a valid address but is refused here, with "[::1]" named as the form to
  // use.
  if (inner != written) return Format("the IPv6 address must be written in its standard form, [{0}]", written);
  return std::nullopt;
}

constexpr std::string_view kNoDottedAddress =
    "the host ends in a number, so it must be an IPv4 address of four decimal numbers from 0 to 255 without leading "
    "zeros";

Fault DecimalByteFault(std::string_view number) {
  // At most three digits reach the parser. "0" and "255" pass, while "256", "01" and an empty
  // piece do not.
  const bool taken = !number.empty() && number.size() <= 3 && std::ranges::all_of(number, IsDigit) &&
                     (number.size() == 1 || number.front() != '0') &&
                     Tessaroc::ParseNumber<int>(number).value_or(256) <= 255;
  return taken ? std::nullopt : Fault(kNoDottedAddress);
}

/// Resolvers and browsers read a host that ends in a number as an IPv4 address, also in forms such as "127.1",
/// "010.0.0.1" or "0x7f.1"; each of those names a server that its text does not show, so only the dotted form is taken.
Fault NumericHostFault(std::string_view host) {
  // Without a dot, rfind gives npos, and adding 1 wraps to 0, so the whole host is its last label.
  // The label is not empty, because HostFault has checked the labels before. "0x" alone counts as
  // a number too, since all_of holds for no characters.
  const std::string_view last = host.substr(host.rfind('.') + 1);
  const bool endsInANumber =
      std::ranges::all_of(last, IsDigit) || (last.starts_with("0x") && std::ranges::all_of(last.substr(2), IsHex));
  if (!endsInANumber) return std::nullopt;
  // "127.1" has one dot and fails here, while "0x7f.0.0.1" has three and fails at its first piece.
  if (std::ranges::count(host, '.') != 3) return Fault(kNoDottedAddress);
  return FirstPieceFault(host, '.', 0, DecimalByteFault);
}

Fault HostFault(std::string_view host) {
  if (host.empty()) return "the host is missing";
  // Brackets are handled before the labels, whose check would refuse the colons.
  if (host.starts_with('[')) return BracketedHostFault(host);
  if (host.size() > kLongestHostName) return Format("the host is longer than {0} characters", kLongestHostName);
  if (Fault fault = FirstPieceFault(host, '.', 0, LabelFault)) return fault;
  return NumericHostFault(host);
}

Fault PortFault(std::string_view digits) {
  if (digits.empty()) return "the port is empty";
  if (!std::ranges::all_of(digits, IsDigit)) return Format("the port \"{0}\" is no number", Shown(digits));
  if (digits.size() > 1 && digits.front() == '0') return Format("the port {0} has a leading zero", Shown(digits));
  // More than five digits are not parsed but stand as 0, which the range check refuses. "0" itself
  // passes the leading zero test and fails there as well.
  const int port = digits.size() > 5 ? 0 : Tessaroc::ParseNumber<int>(digits).value_or(0);
  if (port < 1 || port > 65535) return Format("the port {0} is not from 1 to 65535", Shown(digits));
  return std::nullopt;
}

/// "host" or "host:port"; the port is needed when `portNeeded`.
Fault AuthorityFault(std::string_view text, bool portNeeded) {
  // Tested before the split, because in "user:word@host" the first colon would be taken for the
  // one before a port.
  if (text.find('@') != text.npos) return "user info is not taken";
  // "cdn.example:8080" is cut at 11 and "[::1]:80" at 5, behind the bracket. If the bracket is
  // never closed, the whole text counts as host and BracketedHostFault refuses it.
  const size_t hostEnd =
      text.starts_with('[') ? std::min(text.find(']'), text.size() - 1) + 1 : std::min(text.find(':'), text.size());
  if (Fault fault = HostFault(text.substr(0, hostEnd))) return fault;
  const std::string_view rest = text.substr(hostEnd);
  if (rest.empty()) return portNeeded ? Fault("the port is missing") : std::nullopt;
  // This happens only behind a bracket, as in "[::1]x", since a name runs up to the first colon or
  // the end.
  if (!rest.starts_with(':')) return "the host is followed by " + Named(rest.front());
  return PortFault(rest.substr(1));
}

bool IsPathCharacter(char c) {
  return IsLower(c) || IsUpper(c) || IsDigit(c) ||
         std::string_view("-._~!$&'()*+,;=:@").find(c) != std::string_view::npos;
}

/// Whether a segment is "." or "..", once "%2E" and "%2e" stand for the dot that they encode.
bool IsDotSegment(std::string_view segment) {
  size_t dots = 0;
  // Each round counts one dot, written plainly or as three characters. ".%2e" gives 2 and is a dot
  // segment, while "..." gives 3 and is an ordinary name.
  for (size_t at = 0; at < segment.size(); ++at, ++dots) {
    if (segment.substr(at, 3) == "%2E" || segment.substr(at, 3) == "%2e") {
      at += 2;
    } else if (segment[at] != '.') {
      return false;
    }
  }
  return dots <= 2;
}

/// Servers decode the path before they look it up, so an encoded byte must mean in a file name what it means here.
Fault EncodedByteFault(std::string_view encoded) {
  // At the end of a segment the caller's substr may give fewer than three characters, as for "%4",
  // so the size is tested before the digits.
  if (encoded.size() < 3 || !IsHex(encoded[1]) || !IsHex(encoded[2]))
    return "the path has a \"%\" that two hexadecimal digits do not follow";
  // "%2F" gives 2 * 16 + 15 = 47, the slash, and "%0A" gives 10, a control character. "%41" gives
  // 65 and is accepted.
  const int byte = HexValue(encoded[1]) * 16 + HexValue(encoded[2]);
  if (byte == '/') return Format("the path holds an encoded slash \"{0}\", which servers read as a slash", encoded);
  if (byte < 0x20 || byte == 0x7f)
    return Format("the path holds \"{0}\", which encodes a control character that servers refuse", encoded);
  return std::nullopt;
}

Fault SegmentFault(std::string_view segment) {
  // Must come before IsDotSegment, which counts no dots in an empty segment and would report it as
  // "." or "..".
  if (segment.empty()) return "the path has an empty segment";
  if (IsDotSegment(segment)) return "the path has a segment \".\" or \"..\"";
  for (size_t at = 0; at < segment.size(); ++at) {
    if (segment[at] == '%') {
      if (Fault fault = EncodedByteFault(segment.substr(at, 3))) return fault;
      // Skips the two digits just checked, and the loop's own step skips the "%".
      at += 2;
    } else if (!IsPathCharacter(segment[at])) {
      return "the path holds " + Named(segment[at]);
    }
  }
  return std::nullopt;
}

Fault PathFault(std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (path.ends_with('/')) return "a slash at the end is not taken";
  // The path begins with a slash, so the pieces start at 1. From 0, an empty piece before that
  // slash would be refused.
  return FirstPieceFault(path, '/', 1, SegmentFault);
}

Fault SchemeFault(std::string_view text) {
  const size_t end = text.find("://");
  if (end == text.npos) return "the scheme http:// or https:// is missing";
  const std::string scheme(text.substr(0, end));
  if (Tessaroc::ToLower(scheme) == "http" || Tessaroc::ToLower(scheme) == "https")
    return "the scheme must be in lower case";
  return Format("the scheme {0} is neither http nor https", Shown(scheme));
}

}  // namespace

std::string Shown(std::string_view text) {
  // A text of 64 characters is shown whole, and one of 65 as its first 64 followed by "... (65
  // characters)".
  if (text.size() <= kShownPart) return std::string(text);
  return Format("{0}... ({1} characters)", text.substr(0, kShownPart), text.size());
}

std::string ReadHost(const DataNode& node) {
  const std::string& text = node.Text();
  if (Fault fault = LengthFault(text) ? LengthFault(text) : AuthorityFault(text, false)) {
    node.Fail(
        Format("expected a host and an optional port, as \"cdn.example:8080\", not \"{0}\": {1}", Shown(text), *fault));
  }
  return text;
}

std::string ReadEndpoint(const DataNode& node) {
  constexpr std::string_view kScheme = "tcp://";
  const std::string& text = node.Text();
  Fault fault = LengthFault(text);
  if (!fault) {
    fault = text.starts_with(kScheme) ? AuthorityFault(std::string_view(text).substr(kScheme.size()), true)
                                      : Fault("the scheme tcp:// is missing");
  }
  if (fault) node.Fail(Format("expected \"tcp://host:port\", not \"{0}\": {1}", Shown(text), *fault));
  return text;
}

std::optional<std::string> FaultOfContentAddress(std::string_view text) {
  if (Fault fault = LengthFault(text)) return fault;
  const size_t schemeEnd = text.starts_with("http://") ? 7 : text.starts_with("https://") ? 8 : 0;
  if (schemeEnd == 0) return SchemeFault(text);
  const std::string_view rest = text.substr(schemeEnd);
  if (rest.find('?') != rest.npos) return "a query is not taken";
  if (rest.find('#') != rest.npos) return "a fragment is not taken";
  // "cdn.example/game" splits into the host and "/game". Without a slash the path is empty, which
  // PathFault accepts.
  const size_t pathStart = std::min(rest.find('/'), rest.size());
  if (Fault fault = AuthorityFault(rest.substr(0, pathStart), false)) return fault;
  return PathFault(rest.substr(pathStart));
}

bool IsContentAddress(std::string_view text) { return !FaultOfContentAddress(text); }

std::optional<std::string> FaultOfServiceAddress(std::string_view text) {
  if (Fault fault = LengthFault(text)) return fault;
  // An empty text also ends here, so the size below is at least 1 and the subtraction cannot wrap.
  if (!text.ends_with('/')) return "it must end with a slash, after which each request's name is added";
  const std::string_view base = text.substr(0, text.size() - 1);
  if (base.ends_with('/') && base.find("://") + 3 < base.size()) return "the path has an empty segment";
  return FaultOfContentAddress(base);
}

std::string ReadWebAddress(const DataNode& node) {
  const std::string& text = node.Text();
  if (Fault fault = FaultOfContentAddress(text)) {
    node.Fail(
        Format("expected an http:// or https:// address with a lower-case host and without a slash at the end, as "
               "\"https://cdn.example/game\", not \"{0}\": {1}",
               Shown(text), *fault));
  }
  return text;
}

}  // namespace Host::AddressForms
