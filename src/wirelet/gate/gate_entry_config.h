#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace WireletHelper {

/// The gates that the game may connect to. A value that is missing or no text is empty.
///
///   {"_meta_auto_gen_": {"id": "7"}, "servers": [{"url": "tcp://a:1", "fallback": ["tcp://b:1"]}]}
struct GateEntryConfig {
  struct MetaAutoGen {
    std::string id;
  };

  struct Server {
    std::string url;
    std::vector<std::string> fallbackList;
  };

  struct ServersInfo {
    std::vector<Server> Servers;
  };

  /// Throws ArgumentNullError for an empty text, FormatError for bad JSON, and ArgumentError for a missing section.
  static GateEntryConfig ReadFromJson(std::string_view json);

  MetaAutoGen MetaData;
  ServersInfo ServersData;
};

}  // namespace WireletHelper
