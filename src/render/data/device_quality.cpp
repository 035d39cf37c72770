#include "render/data/device_quality.h"

#include <regex>

#include "base/format.h"
#include "base/text.h"
#include "host/gfx/device_caps.h"
#include "host/gfx/render_settings.h"
#include "host/scene/fields.h"
#include "host/system/console.h"
#include "host/system/platform.h"

namespace Tessaroc::GraphicsQuality {
namespace {

bool Matches(std::string_view text, const std::string& pattern) {
  try {
    return std::regex_search(text.begin(), text.end(), std::regex(pattern));
  } catch (const std::regex_error& error) {
    Host::Console::Warning(Format("The GPU name pattern \"{0}\" is not valid: {1}", pattern, error.what()));
    return false;
  }
}

}  // namespace

void GPUInfo::Describe(Host::Fields& fields) { fields("name", name)("rating", rating); }

void GPUGroup::Describe(Host::Fields& fields) { fields("nameContains", nameContains)("gpus", gpus); }

void GPURatingProfile::Describe(Host::Fields& fields) { fields("GPUGroup", GPUGroup); }

std::optional<float> GPURatingProfile::MatchDeviceName(std::string_view name) const {
  if (Trim(name).empty()) return std::nullopt;
  for (const auto& group : GPUGroup) {
    if (!Contains(name, group.nameContains)) continue;
    for (const GPUInfo& gpu : group.gpus) {
      if (Matches(name, gpu.name)) return gpu.rating;
    }
  }
  return std::nullopt;
}

void DeviceLevelProfile::LevelByRating::Describe(Host::Fields& fields) {
  fields("rating", rating)("level", level)("levelName", levelName);
}

void DeviceLevelProfile::LevelByMemory::Describe(Host::Fields& fields) {
  fields("memory", memory)("level", level)("levelName", levelName);
}

void DeviceLevelProfile::Describe(Host::Fields& fields) {
  fields("ratingProfile", ratingProfile)("levelByRatings", levelByRatings)("levelByMemories", levelByMemories);
  fields("otherwiseLevel", otherwiseLevel)("otherwiseLevelName", otherwiseLevelName);
}

std::pair<int, std::string> DeviceLevelProfile::DetectLevel(std::string_view deviceName, int systemMemory) const {
  const std::optional<float> rating =
      ratingProfile && !levelByRatings.empty() ? ratingProfile->MatchDeviceName(deviceName) : std::nullopt;
  for (const LevelByRating& entry : levelByRatings) {
    if (rating && entry.rating <= *rating) return {entry.level, entry.levelName};
  }
  for (const LevelByMemory& entry : levelByMemories) {
    if (entry.memory <= systemMemory) return {entry.level, entry.levelName};
  }
  return {otherwiseLevel, otherwiseLevelName};
}

void QualitySelector::SetQualityLevel(int level) {
  Host::RenderSettings& settings = Host::Graphics::Settings();
  settings.qualityLevel = level < std::ssize(settings.qualityLevels) ? level : 0;
}

void QualitySelector::SetQualityLevel(std::string_view levelName) {
  const std::vector<Host::QualityLevel>& levels = Host::Graphics::Settings().qualityLevels;
  SetQualityLevel(static_cast<int>(std::ranges::find(levels, levelName, &Host::QualityLevel::name) - levels.begin()));
}

void QualitySelector::Describe(Host::Fields& fields) {
  fields("deviceLevelProfile", deviceLevelProfile)("detectedLevel", detectedLevel);
  fields("detectedLevelName", detectedLevelName)("action", action);
}

void QualitySelector::OnCreate() {
  std::tie(detectedLevel, detectedLevelName) =
      deviceLevelProfile->DetectLevel(Host::Graphics::Caps().name, Host::Platform::MemoryMegabytes());
  if (action == DetectAction::SetQualityLevelByLevel) SetQualityLevel(detectedLevel);
  if (action == DetectAction::SetQualityLevelByLevelName) SetQualityLevel(detectedLevelName);
}

}  // namespace Tessaroc::GraphicsQuality
