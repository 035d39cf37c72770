#include "render/data/device_quality.h"

#include <algorithm>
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

// The matcher's calls nest as deep as the compiled pattern is long, so both texts are bounded, and a counted repetition
// counts as all the copies that it makes.
constexpr size_t kLongestName = 256;
constexpr size_t kLongestPattern = 256;
constexpr size_t kLargestPattern = 512;
constexpr std::string_view kIgnoreCase = "(?i)";

size_t Capped(size_t size) { return std::min(size, kLargestPattern + 1); }

/// Where the class that opens at `open` ends: in this syntax, at the first "]" that no backslash escapes.
size_t EndOfClass(std::string_view pattern, size_t open) {
  for (size_t at = open + 1; at < pattern.size(); ++at) {
    if (pattern[at] == '\\')
      ++at;
    else if (pattern[at] == ']')
      return at;
  }
  return pattern.size();
}

/// The largest count of "{m}", "{m,}" or "{m,n}" at `open`, and where it ends.
std::pair<size_t, size_t> CountAt(std::string_view pattern, size_t open) {
  size_t largest = 0;
  size_t number = 0;
  size_t at = open + 1;
  for (; at < pattern.size() && pattern[at] != '}'; ++at) {
    if (pattern[at] >= '0' && pattern[at] <= '9')
      number = Capped(number * 10 + static_cast<size_t>(pattern[at] - '0'));
    else
      number = 0;
    largest = std::max(largest, number);
  }
  return {largest, at};
}

/// The sizes counted so far: of each open group, and of the last atom, which a quantifier repeats.
struct StateCount {
  std::vector<size_t> groups{0};
  size_t last = 0;

  void Add(size_t size, bool atom) {
    if (atom) last = size;
    groups.back() = Capped(groups.back() + size);
  }
  void Close() {
    if (groups.size() == 1) return;
    const size_t group = groups.back();
    groups.pop_back();
    Add(group, true);
  }
  size_t Total() const {
    size_t size = 0;
    for (const size_t group : groups) size = Capped(size + group);
    return size;
  }
};

/// Why the matcher cannot take `pattern`, or nothing. It reads the pattern once from the front, with a stack of its
/// own, and counts an upper bound of the states that it compiles to. A back-reference is refused here, before the
/// compiler reads its number into a long that a long run of digits overflows.
std::optional<std::string> ShapeFault(std::string_view pattern) {
  StateCount count;
  for (size_t at = 0; at < pattern.size(); ++at) {
    switch (pattern[at]) {
      case '\\':
        if (at + 1 < pattern.size() && pattern[at + 1] >= '0' && pattern[at + 1] <= '9')
          return Format("it holds \"\\{0}\": a backslash before a digit, as a back-reference, is not taken",
                        pattern.substr(at + 1, 1));
        ++at, count.Add(1, true);
        break;
      case '[':
        at = EndOfClass(pattern, at), count.Add(1, true);
        break;
      case '(':
        count.groups.push_back(2);
        break;
      case ')':
        count.Close();
        break;
      case '{': {
        const auto [times, end] = CountAt(pattern, at);
        count.Add(Capped(Capped(count.last * times) + 2), false);
        at = end;
        break;
      }
      case '*':
      case '+':
      case '?':
      case '|':
        count.Add(2, false);
        break;
      default:
        count.Add(1, true);
    }
  }
  if (count.Total() > kLargestPattern) return "it repeats too much";
  return std::nullopt;
}

std::string Shown(std::string_view text) {
  return text.size() <= 64 ? std::string(text) : Format("{0}... ({1} characters)", text.substr(0, 64), text.size());
}

std::optional<std::regex> Compile(std::string_view pattern) {
  const bool ignoreCase = pattern.starts_with(kIgnoreCase);
  const std::string_view expression = ignoreCase ? pattern.substr(kIgnoreCase.size()) : pattern;
  std::string fault;
  if (pattern.size() > kLongestPattern) {
    fault = Format("it is longer than {0} characters", kLongestPattern);
  } else if (std::optional<std::string> shape = ShapeFault(expression)) {
    fault = *shape;
  } else {
    try {
      // The polynomial matcher keeps one set of states per character instead of a call per character.
      std::regex::flag_type flags = std::regex::ECMAScript | std::regex_constants::__polynomial;
      if (ignoreCase) flags |= std::regex::icase;
      return std::regex(expression.begin(), expression.end(), flags);
    } catch (const std::regex_error& error) {
      fault = error.what();
    }
  }
  Host::Console::Warning(Format("The GPU name pattern \"{0}\" is not valid: {1}", Shown(pattern), fault));
  return std::nullopt;
}

bool Matches(std::string_view text, std::string_view pattern) {
  const std::optional<std::regex> expression = Compile(pattern);
  return expression && std::regex_search(text.begin(), text.end(), *expression);
}

}  // namespace

void GPUInfo::Describe(Host::Fields& fields) { fields("name", name)("rating", rating); }

void GPUGroup::Describe(Host::Fields& fields) { fields("nameContains", nameContains)("gpus", gpus); }

void GPURatingProfile::Describe(Host::Fields& fields) { fields("GPUGroup", GPUGroup); }

std::optional<float> GPURatingProfile::MatchDeviceName(std::string_view name) const {
  if (Trim(name).empty()) return std::nullopt;
  if (name.size() > kLongestName) {
    Host::Console::Warning(
        Format("The GPU name \"{0}\" is longer than {1} characters, and gets no rating", Shown(name), kLongestName));
    return std::nullopt;
  }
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
