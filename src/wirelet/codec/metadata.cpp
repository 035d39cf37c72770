/*
 * Builds the pairs that identify the client to a service, and looks up single values in such maps.
 */
#include "wirelet/codec/metadata.h"

#include "host/system/package.h"

namespace WireletHelper {

const std::string& PackageName::Value() { return Host::Package::Settings().applicationId; }

TextMap MakeVmsMetadata(const std::string& version, const std::string& channel, const std::string& language,
                        const std::string& clientId) {
  TextMap metadata{{"AppVersion", version}, {"Channel", channel}, {"PkgName", PackageName::Value()}};
  if (!language.empty()) metadata.Set("Language", language);
  if (!clientId.empty()) metadata.Set("ClientId", clientId);
  return metadata;
}

// Returns a copy, so the result outlives the map. A missing key and an empty value look the same
// to the caller.
std::string ValueOrEmpty(const TextMap& map, std::string_view key) {
  const std::string* value = map.Find(key);
  return value ? *value : std::string();
}

}  // namespace WireletHelper
