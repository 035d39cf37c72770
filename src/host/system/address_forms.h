#pragma once

#include <string>
#include <string_view>

#include "base/data_node.h"

/// The forms of the addresses that settings.json and scene values give. Each gives the text of `node`, or fails at
/// `node` with the form that it expected and the value that it found.
namespace Host::AddressForms {

/// A host and an optional port, as the CDN's host stands in the content's addresses: no scheme and no path.
std::string ReadHost(const Tessaroc::DataNode& node);

/// A game server: "tcp://host:port".
std::string ReadEndpoint(const Tessaroc::DataNode& node);

/// Whether content can be published at `text`: "http://" or "https://", a lower-case host and an optional port, then
/// path segments, none of them empty, "." or "..", and no query, fragment or slash at the end. Every content address is
/// this one joined with paths, and a device takes only content whose address is exactly its own.
bool IsContentAddress(std::string_view text);

/// A content address, as `IsContentAddress` takes it.
std::string ReadWebAddress(const Tessaroc::DataNode& node);

}  // namespace Host::AddressForms
