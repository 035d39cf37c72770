#pragma once

#include <boost/describe/enum.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/scene/asset.h"
#include "host/scene/component.h"

namespace Tessaroc::GraphicsQuality {

struct GPUInfo {
  std::string name;  ///< A regular expression.
  float rating = 0;
  void Describe(Host::Fields& fields);
};

struct GPUGroup {
  std::string nameContains;
  std::vector<GPUInfo> gpus;
  void Describe(Host::Fields& fields);
};

class GPURatingProfile final : public Host::DataAsset {
 public:
  std::vector<GraphicsQuality::GPUGroup> GPUGroup;

  /// The rating of the first entry that matches, among the groups whose text the name contains. A bad expression is
  /// logged and matches nothing.
  std::optional<float> MatchDeviceName(std::string_view name) const;

  void Describe(Host::Fields& fields) override;
};

/// In both tables the first entry at or below the device's value wins, so they are written from the top down.
class DeviceLevelProfile final : public Host::DataAsset {
 public:
  struct LevelByRating {
    float rating = 0;
    int level = 0;
    std::string levelName;
    void Describe(Host::Fields& fields);
  };
  struct LevelByMemory {
    int memory = 0;  ///< Megabytes.
    int level = 0;
    std::string levelName;
    void Describe(Host::Fields& fields);
  };

  Host::Ref<GPURatingProfile> ratingProfile;
  std::vector<LevelByRating> levelByRatings;
  std::vector<LevelByMemory> levelByMemories;
  int otherwiseLevel = 0;
  std::string otherwiseLevelName;

  /// The level and its name: by rating, else by memory, else the last resort.
  std::pair<int, std::string> DetectLevel(std::string_view deviceName, int systemMemory) const;

  void Describe(Host::Fields& fields) override;
};

/// Sets the host's quality level for this device, once, when it is created.
class QualitySelector final : public Host::Component {
 public:
  enum class DetectAction { DoNothing, SetQualityLevelByLevel, SetQualityLevelByLevelName };
  BOOST_DESCRIBE_NESTED_ENUM(DetectAction, DoNothing, SetQualityLevelByLevel, SetQualityLevelByLevelName)

  // A level that the host does not have selects level 0.
  static void SetQualityLevel(int level);
  static void SetQualityLevel(std::string_view levelName);

  Host::Ref<DeviceLevelProfile> deviceLevelProfile;
  int detectedLevel = 0;
  std::string detectedLevelName;
  DetectAction action = DetectAction::SetQualityLevelByLevel;

  void Describe(Host::Fields& fields) override;

 private:
  void OnCreate() override;
};

}  // namespace Tessaroc::GraphicsQuality
