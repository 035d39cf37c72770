/*
 * Turns the gate list's JSON text into a GateEntryConfig. It is strict about the two top-level
 * sections and lenient within a server's entry.
 */
#include "wirelet/gate/gate_entry_config.h"

#include "base/data_node.h"
#include "base/errors.h"

namespace WireletHelper {
namespace {

using Tessaroc::DataNode;
using Tessaroc::MemberIfSet;
using Tessaroc::TextOrEmpty;

GateEntryConfig::Server ReadServer(const DataNode& node) {
  GateEntryConfig::Server server{TextOrEmpty(node, "url")};
  // A fallback that is missing or no list leaves the server with its url alone.
  if (const std::optional<DataNode> fallback = node.Find("fallback"); fallback && fallback->IsList()) {
    // An item that is no text becomes an empty entry, so the others keep their positions.
    for (const DataNode& item : fallback->Items()) server.fallbackList.push_back(item.IsText() ? item.Text() : "");
  }
  return server;
}

}  // namespace

GateEntryConfig GateEntryConfig::ReadFromJson(std::string_view json) {
  if (json.empty()) throw Tessaroc::ArgumentNullError("json");
  const DataNode root = DataNode::Parse(json, "gate entry config");
  const std::optional<DataNode> meta = MemberIfSet(root, "_meta_auto_gen_");
  const std::optional<DataNode> servers = MemberIfSet(root, "servers");
  if (!meta || !servers) throw Tessaroc::ArgumentError("json");
  if (!servers->IsList()) throw Tessaroc::ArgumentError("jsonObject");

  GateEntryConfig config{{TextOrEmpty(*meta, "id")}};
  // An empty list is accepted and gives a config without servers.
  for (const DataNode& server : servers->Items()) config.ServersData.Servers.push_back(ReadServer(server));
  return config;
}

}  // namespace WireletHelper
