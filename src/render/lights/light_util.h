#pragma once

#include <algorithm>
#include <optional>
#include <span>

#include "host/gfx/culling.h"
#include "render/data/visible_light_info.h"
#include "render/graph/array_pool.h"

namespace Tessaroc::Rendering {

namespace GraphicUtil {
bool IsMobile();
}

namespace LightUtil {

/// What shaders get of one light, and the record of the light buffer. The defaults stand for no light.
struct LightData {
  Host::Vec4 position{0, 0, 1, 0};     ///< With the range; for a directional light, the way to it and 0.
  Host::Vec4 color{0, 0, 0, 1};        ///< w is 0 for a subtractive light.
  Host::Vec4 attenuation{0, 1, 0, 1};  ///< By distance in x and y, by angle in z and w.
  Host::Vec4 direction{0, 0, 1, 0};    ///< Against the light's axis, with half its angle in radians.
  Host::Vec4 lightOcclusionChannel{0};
  uint32_t layerMask = 0;
  uint32_t padding1 = 0;
  uint32_t padding2 = 0;
  uint32_t padding3 = 0;
};
static_assert(sizeof(LightData) == 96 && offsetof(LightData, layerMask) == 80);

struct LightSplit {
  std::optional<VisibleLightInfo> mainLight;
  KeshAdditionalLightData* mainLightData = nullptr;
  PooledArray<VisibleLightInfo> additionalLights;  ///< In the order of the culling results, and not capped.
  MixedLightingMode mixedLightingMode = MixedLightingMode::None;
};

struct MainLightSplit {
  std::optional<Host::VisibleLight> mainLight;
  int mainIndex = -1;
  std::span<Host::VisibleLight> others;
  int othersStart = 0;
};

/// Asks the device each time.
int maxVisibleAdditionalLights();
int maxVisibleReflectionProbes();
/// The first answer of maxVisibleAdditionalLights, which sizes the light arrays for good.
int MaxVisibleAdditionalLights();

inline bool LayerHit(int layer, uint32_t layerMask) { return layerMask >> (layer & 31) & 1; }

/// Of the lights on a layer of the mask, the main light is the sun, else the most intense directional one.
LightSplit SplitLights(std::span<const Host::VisibleLight> visibleLights, uint32_t layerMask,
                       float defaultShadowDepthBias, float defaultShadowNormalBias);

/// Gives the light a KeshAdditionalLightData when it has none. That is null for a visible light without a component.
std::pair<VisibleLightInfo, KeshAdditionalLightData*> To(const Host::VisibleLight& visibleLight, int index,
                                                         float defaultShadowDepthBias, float defaultShadowNormalBias);

/// `light` may be null.
LightData InitializeLightConstants_Common(const VisibleLightInfo* light);
/// The same values, with the mask's 32 bits carried unchanged in a float, for shaders that take it through a float.
void InitializeLightConstants_Common(const VisibleLightInfo* light, Host::Vec4& lightColor, Host::Vec4& lightPosition,
                                     Host::Vec4& lightDirection, Host::Vec4& lightAttenuation,
                                     Host::Vec4& lightOcclusionProbeChannel, float& lightLayerMask);
Host::Vec4 GetLightAttenuation(const VisibleLightInfo& light);

// What follows is offered to the game.

float CalcAtten(float intensity, float range, float distance);
/// The distance at which the light has faded to nothing visible.
float GetCorrectRange(float intensity, float range);

// Among directional lights, the sun, else the most intense. The search ends at a light without a component.
int GetMainLightIndex(const Host::CullingResults& culling, uint32_t layerMask);
std::optional<int> GetMainLightIndex(std::span<const Host::VisibleLight> lights);

/// Swaps the main light to the front. `start` is where `lights` begins in the culling results.
MainLightSplit SplitMainLight(std::span<Host::VisibleLight> lights, int start);

MixedLightingMode GetMixedLightingMode(const std::optional<Host::VisibleLight>& mainLight,
                                       std::span<const Host::VisibleLight> additionalLights);

/// Gathers the matching items into one range, and returns its start and length. Runs of one type keep their order;
/// a hole is filled from the end of its run.
template <class T, class TypeOf, class Matches>
std::pair<int, int> Filter(std::span<T> items, uint32_t layerMask, TypeOf typeOf, Matches matches) {
  const int count = static_cast<int>(items.size());
  const auto kept = [&](int i) { return matches(items[i], layerMask); };
  int start = 0;
  while (start < count && !kept(start)) ++start;
  int write = start;
  for (int run = start, runEnd; run < count; run = runEnd) {
    for (runEnd = run + 1; runEnd < count && typeOf(items[runEnd]) == typeOf(items[run]);) ++runEnd;
    for (int end = runEnd; end > std::max(write, run);) {
      if (write >= run && kept(write)) {
        ++write;
      } else if (kept(--end)) {
        items[write++] = items[end];
      }
    }
  }
  return {start < count ? start : 0, write - start};
}

/// The lights on a layer of the mask, and where they start.
std::pair<std::span<Host::VisibleLight>, int> Filter(std::span<Host::VisibleLight> visibleLights, uint32_t layerMask);

}  // namespace LightUtil
}  // namespace Tessaroc::Rendering
