#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/data_node.h"

/// The forms of the addresses that settings.json, scene values and the packing tool's options give. Each check reads
/// its text once from the front, without recursion, and refuses a text longer than `kLongestAddress` before reading it.
///
/// A host is the same everywhere: a name of dot-separated labels of lower-case letters, digits and inner hyphens, or an
/// IPv6 address in brackets, as "[::1]". A name whose last label is a number (all digits, or "0x" and hexadecimal
/// digits) is an IPv4 address, taken only as four decimal numbers from 0 to 255 without leading zeros. An IPv6 address
/// is taken only in the form that inet_ntop writes, and a port is 1 to 65535 without a leading zero, since devices
/// compare addresses as text and each server must have one text. Letter case is kept exactly in a path, and only there,
/// because paths are case-sensitive.
namespace Host::AddressForms {

inline constexpr size_t kLongestAddress = 2048;

/// A host and an optional port, as the CDN's host stands in the content's addresses: no scheme and no path.
std::string ReadHost(const Tessaroc::DataNode& node);

/// A game server: "tcp://host:port".
std::string ReadEndpoint(const Tessaroc::DataNode& node);

/// Why content cannot be published at `text`, or nothing when it can. It can at "http://" or "https://", a host, an
/// optional port, and path segments, none of them empty, "." or ".." (also when percent-encoded), each of unreserved
/// characters, sub-delimiters, ":", "@" and percent-encoded bytes in either case, but for an encoded slash or control
/// character, which servers read as a separator or refuse; no user info, query, fragment or slash at the end. Every
/// content address is this one joined with paths, and a device takes only content whose address is exactly its own.
std::optional<std::string> FaultOfContentAddress(std::string_view text);
bool IsContentAddress(std::string_view text);

/// Why `text` is no address of a version service, or nothing when it is: a content address followed by one slash,
/// since the name of each request is appended to it.
std::optional<std::string> FaultOfServiceAddress(std::string_view text);

/// A content address, as `FaultOfContentAddress` takes it.
std::string ReadWebAddress(const Tessaroc::DataNode& node);

/// `text` as an error shows it: whole when short, else its start and its length.
std::string Shown(std::string_view text);

}  // namespace Host::AddressForms
