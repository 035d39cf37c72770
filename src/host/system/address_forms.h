#pragma once

#include <string>

#include "base/data_node.h"

/// The forms of the addresses that settings.json and scene values give. Each gives the text of `node`, or fails at
/// `node` with the form that it expected and the value that it found.
namespace Host::AddressForms {

/// A host and an optional port, as the CDN's host stands in the content's addresses: no scheme and no path.
std::string ReadHost(const Tessaroc::DataNode& node);

/// A game server: "tcp://host:port".
std::string ReadEndpoint(const Tessaroc::DataNode& node);

/// "http://" or "https://", a host and an optional port, and an optional path.
std::string ReadWebAddress(const Tessaroc::DataNode& node);

}  // namespace Host::AddressForms
