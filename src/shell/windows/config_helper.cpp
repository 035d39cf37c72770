#include "shell/windows/config_helper.h"

#include "base/file.h"
#include "base/text.h"
#include "core/crypto/tovin_utility.h"
#include "resources/app_updater_config.h"
#include "resources/assets_file_system.h"

namespace Tessaroc::Framework::ConfigData {

using AppUpdaterLib::Runtime::AssetsFileSystem;

std::string ConfigHelper::GetTableLoadPath(std::string_view tableName, bool& fileReadable, bool lowerName,
                                           std::string_view ext) {
  const std::string& root = AppUpdaterLib::Runtime::AppUpdaterConfigManager::AppUpdaterConfig().localDataRoot;
  std::string name = (root.empty() ? "" : root + "/").append(tableName).append(ext);
  if (lowerName) name = ToLower(name);
  const std::string updated = AssetsFileSystem::GetWritePath(name);
  fileReadable = FileExists(updated);
  return fileReadable ? updated : AssetsFileSystem::GetStreamingAssetsPath(name);
}

std::optional<Bytes> ConfigHelper::GetDecryptTable(ByteView rawData, std::string_view key, std::string_view magic,
                                                   bool checkMagicContent) {
  if (checkMagicContent && !AsText(rawData).starts_with(magic)) return ToBytes(rawData);
  const size_t header = magic.size() + 2;
  if (rawData.size() < header) return std::nullopt;
  return Core::Utilities::TovinUtility::Decrypt(rawData.subspan(header), key);
}

}  // namespace Tessaroc::Framework::ConfigData
