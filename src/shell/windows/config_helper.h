#pragma once

#include <optional>
#include <string>

#include "base/bytes.h"

namespace Tessaroc::Framework::ConfigData {

/// Finds and opens the game's configuration tables.
class ConfigHelper {
 public:
  /// The copy in the persistent root, with `fileReadable` set, or else the built-in one. It goes by the name alone, so
  /// for an updated table pass the name that the map of updated resources gives.
  static std::string GetTableLoadPath(std::string_view tableName, bool& fileReadable, bool lowerName,
                                      std::string_view ext);

  /// An encrypted table is `magic`, two bytes, and XXTEA. With `checkMagicContent`, data without the marker is a plain
  /// table. Nothing when the data is too short or does not decrypt.
  static std::optional<Bytes> GetDecryptTable(ByteView rawData, std::string_view key, std::string_view magic,
                                              bool checkMagicContent);
};

}  // namespace Tessaroc::Framework::ConfigData
