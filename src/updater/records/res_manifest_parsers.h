#pragma once

#include "resources/resource_paths.h"
#include "resources/version_manifest_parser.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// Reads and writes the manifests of one kind of round, and records a finished round in app_info.x.
class BaseResManifestParser {
 public:
  virtual ~BaseResManifestParser() = default;

  /// `sharing` as for VersionManifestParser::Parse.
  virtual VersionManifestPtr Parse(std::string_view manifestContent, const VersionManifest* sharing = nullptr) const {
    return VersionManifestParser::Parse(manifestContent, sharing);
  }
  virtual Bytes Serialize(const VersionManifest& manifest) const { return VersionManifestParser::Serialize(manifest); }
  virtual void WriteToAppInfo(const std::string& resVersion, const std::string& resVersionNum) const = 0;
  virtual UpdateResourceType GetUpdateResourceType() const = 0;
};

class DataResManifestParser final : public BaseResManifestParser {
 public:
  /// The revision is not the table data's to move.
  void WriteToAppInfo(const std::string& resVersion, const std::string& resVersionNum) const override;
  UpdateResourceType GetUpdateResourceType() const override { return UpdateResourceType::TableData; }
};

class MorvaResManifestParser final : public BaseResManifestParser {
 public:
  /// An empty revision leaves the version as it is.
  void WriteToAppInfo(const std::string& resVersion, const std::string& resVersionNum) const override;
  UpdateResourceType GetUpdateResourceType() const override { return UpdateResourceType::NormalResource; }
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
