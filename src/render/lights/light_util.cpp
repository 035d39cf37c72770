/*
 * Turns the host's visible lights into the renderer's own light records and into shader constants,
 * and picks the main light. SplitLights does it in one go: it chooses the main light, converts
 * each light on the layer mask with To and gathers the rest in a pooled array. Filter,
 * SplitMainLight and GetMixedLightingMode do similar work in steps on the host's records, in
 * place. InitializeLightConstants_Common then packs a converted light for the shaders. The number
 * of lights depends on the device and is read through two functions that differ in when they ask
 * for it.
 */
#include "render/lights/light_util.h"

#include <bit>

#include "host/gfx/device_caps.h"
#include "host/scene/scene_object.h"

namespace Tessaroc::Rendering {

using Host::LightType;
using Host::Vec3;
using Host::Vec4;
using Host::VisibleLight;

bool GraphicUtil::IsMobile() { return Host::Graphics::Caps().mobile; }

namespace LightUtil {
namespace {

constexpr int k_MaxVisibleAdditionalLightsMobileShaderLevelLessThan45 = 16;
constexpr int k_MaxVisibleAdditionalLightsMobile = 32;
constexpr int k_MaxVisibleAdditionalLightsNonMobile = 128;

// Takes the limit when the object is made and holds it, so a later change of the device caps does
// not reach it.
struct FirstLimit {
  int lights = maxVisibleAdditionalLights();
};

// A light without a component counts as being on layer 0.
bool OnLayer(const VisibleLight& visible, uint32_t layerMask) {
  return LayerHit(visible.light ? visible.light->Owner().Layer() : 0, layerMask);
}

// The null check matters: with no sun set, a light without a component would otherwise compare
// equal to it.
bool IsSun(const Host::Light* light) { return light && light == Host::Environment::Current().sun.Get(); }

bool IsMixedWithShadows(const Host::Light* light) {
  return light && light->baking.type == Host::BakeType::Mixed && light->shadows != Host::LightShadows::None;
}

// Any bake mode besides the two named ones gives None.
MixedLightingMode ModeOf(const Host::Light& light) {
  if (light.baking.mixedMode == Host::MixedBakeMode::Subtractive) return MixedLightingMode::Subtractive;
  return light.baking.mixedMode == Host::MixedBakeMode::Shadowmask ? MixedLightingMode::Shadowmask
                                                                   : MixedLightingMode::None;
}

/// -1 when there is none.
/// With `sunOfAnyType` the sun wins whatever its type, and a light without a component is passed over; otherwise
/// only a directional sun wins, and such a light ends the search.
int FindMainLight(std::span<const VisibleLight> lights, uint32_t layerMask, bool sunOfAnyType) {
  int brightest = -1;
  float maxIntensity = 0;
  for (int i = 0; i < std::ssize(lights); ++i) {
    if (!lights[i].light) {
      if (sunOfAnyType) continue;
      break;
    }
    const bool directional = lights[i].type == LightType::Directional;
    // Tested before the sun, so a sun outside the mask cannot win.
    if (!OnLayer(lights[i], layerMask)) continue;
    // Ends the search at once, even if a brighter light was found before or would follow.
    if (IsSun(lights[i].light) && (directional || sunOfAnyType)) return i;
    // The strict comparison leaves out lights of zero intensity and keeps the first of equals:
    // intensities 1, 2, 2 pick the second light.
    if (!directional || !(lights[i].light->intensity > maxIntensity)) continue;
    maxIntensity = lights[i].light->intensity;
    brightest = i;
  }
  return brightest;
}

void TakeFromLight(VisibleLightInfo& info, const Host::Light& light) {
  const Host::BakeResult& baking = light.baking;
  info.innerSpotAngle = light.innerSpotAngle;
  // The channel is used as an index into a vector of four, so any value outside 0 to 3 is ignored.
  // Channel 2 sets the third component to 1.
  if (baking.type == Host::BakeType::Mixed && baking.occlusionChannel >= 0 && baking.occlusionChannel < 4) {
    info.lightOcclusionProbeChannel[baking.occlusionChannel] = 1;
  }
  info.shadows = light.shadows;
  info.shadowStrength = light.shadowStrength;
  info.shadowNearPlane = light.shadowNearPlane;
  // Without shadows or without a finished bake the mode keeps its initial value.
  if (light.shadows != Host::LightShadows::None && baking.isBaked) info.mixedLightingMode = ModeOf(light);
  info.forward = light.Owner().Forward();
  info.rotation = light.Owner().Rotation();
  info.worldToLocalMatrix = light.Owner().WorldToLocal();
}

void TakeFromData(VisibleLightInfo& info, const KeshAdditionalLightData& data) {
  constexpr float kLongestUncappedRange = 50;
  const auto isCustomFit = [](ShadowProjection projection) {
    return projection == ShadowProjection::CloseFit || projection == ShadowProjection::CustomBoundFit;
  };
  // Ranges up to 50 are never shortened. With a CorrectRange of 60, a range of 80 becomes 60; a
  // range of 40 stays 40 even if CorrectRange is 30.
  if (info.range > kLongestUncappedRange) info.range = std::min(info.range, data.CorrectRange);
  info.lightLayerMask = static_cast<uint32_t>(data.lightLayerMask);
  info.fitBoundOffset = data.fitBoundOffset;
  // The component's rotation flags count only for the two custom fits; with any other projection
  // rotation is on. Moving and static shadows are decided separately.
  info.autoRotateShadowMap = !isCustomFit(data.shadowProjection) || data.AutoRotateShadowMap;
  info.autoRotateStaticShadowMap = !isCustomFit(data.StaticShadowProjection) || data.AutoRotateStaticShadowMap;

  if (data.shadowProjection == ShadowProjection::CustomBoundFit) {
    // Leaves before the projection is stored, so a custom fit without bounds keeps the record's
    // initial projection. The assignment has to stay last for this.
    if (!data.customShadowBounds) return;
    const ShadowBoundMarker::Volume volume = data.customShadowBounds->GetBounds();
    info.customShadowBounds = volume.bounds;
    info.customShadowBoundsRot = volume.rotation;
    info.customShadowBoundsType = volume.type;
  }
  info.shadowProjection = data.shadowProjection;
}

}  // namespace

// The mobile test comes first, so the API plays no part elsewhere. With OpenGLES3 on a mobile
// device, a minimum version of 30 gives 16 lights and 31 gives 32.
int maxVisibleAdditionalLights() {
  const Host::DeviceCaps& caps = Host::Graphics::Caps();
  if (!caps.mobile) return k_MaxVisibleAdditionalLightsNonMobile;
  const bool old = caps.api == Host::GraphicsApi::OpenGLES2 ||
                   (caps.api == Host::GraphicsApi::OpenGLES3 && caps.minimumGlesVersion < 31);
  return old ? k_MaxVisibleAdditionalLightsMobileShaderLevelLessThan45 : k_MaxVisibleAdditionalLightsMobile;
}

// Gives 16 or 32 on a mobile device, like the lights, and 64 elsewhere, where the light limit of
// 128 is cut.
int maxVisibleReflectionProbes() { return std::min(maxVisibleAdditionalLights(), 64); }

// Returns the value held by FirstLimit, whereas maxVisibleAdditionalLights asks the device caps on
// every call.
int MaxVisibleAdditionalLights() { return Global<FirstLimit>().lights; }

// Works in two passes: the first finds the main light and counts the lights on the mask, the
// second converts them. The additional lights keep their order.
LightSplit SplitLights(std::span<const VisibleLight> visibleLights, uint32_t layerMask, float defaultShadowDepthBias,
                       float defaultShadowNormalBias) {
  const int mainIndex = FindMainLight(visibleLights, layerMask, true);
  const auto passing = std::ranges::count_if(visibleLights, [&](const auto& each) { return OnLayer(each, layerMask); });
  LightSplit split;
  // The main light has passed the mask itself, so taking one off gives the exact size: 4 passing
  // lights with a main one leave 3 places, and the loop fills them all.
  split.additionalLights = ArrayPool::Get<VisibleLightInfo>(static_cast<int>(passing) - (mainIndex >= 0));

  for (int i = 0, next = 0; i < std::ssize(visibleLights); ++i) {
    const VisibleLight& visible = visibleLights[i];
    if (!OnLayer(visible, layerMask)) continue;
    // The search goes on past lights whose own mode is None, so the first shadowed mixed light
    // with another mode decides.
    if (split.mixedLightingMode == MixedLightingMode::None && IsMixedWithShadows(visible.light)) {
      split.mixedLightingMode = ModeOf(*visible.light);
    }
    // `i` is the place in the unfiltered list, and the record keeps it as its index.
    // SetupPerObjectLightIndices needs that to address the culling results' map, so it must not be
    // replaced by `next`.
    const auto converted = To(visible, i, defaultShadowDepthBias, defaultShadowNormalBias);
    if (i == mainIndex) {
      std::tie(split.mainLight, split.mainLightData) = converted;
    } else {
      split.additionalLights[next++] = converted.first;
    }
  }
  return split;
}

// The second value is null for a light without a component. Colour, range and angle come from the
// visible light, the rest from the component and its additional data where there is one.
std::pair<VisibleLightInfo, KeshAdditionalLightData*> To(const VisibleLight& visible, int index,
                                                         float defaultShadowDepthBias, float defaultShadowNormalBias) {
  VisibleLightInfo info{.index = index,
                        .lightType = visible.type,
                        .finalColor = visible.finalColor,
                        .screenRect = visible.screenRect,
                        .localToWorldMatrix = visible.localToWorld,
                        .range = visible.range,
                        .spotAngle = visible.spotAngle,
                        .intersectsNearPlane = visible.intersectsNearPlane,
                        .intersectsFarPlane = visible.intersectsFarPlane,
                        .shadowBias = defaultShadowDepthBias,
                        .shadowNormalBias = defaultShadowNormalBias};
  if (!visible.light) {
    // Narrows the cone by its tangent, not its angle: an outer angle of 90 degrees has a
    // half-angle tangent of 1, times 46 / 64 is 0.719, which gives an inner angle of about 71.4
    // degrees.
    info.innerSpotAngle = glm::degrees(2 * std::atan(std::tan(HalfAngle(visible.spotAngle)) * 46 / 64));
    info.worldToLocalMatrix = glm::inverse(visible.localToWorld);
    return {info, nullptr};
  }
  KeshAdditionalLightData& data = LightExtensions::GetKeshAdditionalLightData(*visible.light);
  TakeFromLight(info, *visible.light);
  TakeFromData(info, data);
  // The biases passed in are already in the record and stay there unless the light opts out of the
  // pipeline settings.
  if (!data.usePipelineSettings) {
    info.shadowBias = visible.light->shadowBias;
    info.shadowNormalBias = visible.light->shadowNormalBias;
  }
  return {info, &data};
}

// A null light gives the default record. The w of the position is 0 for a directional light, whose
// xyz is a direction, and the range for others, whose xyz is a place.
LightData InitializeLightConstants_Common(const VisibleLightInfo* light) {
  if (!light) return {};
  // The third column is the light's forward axis, so its negative points back against the light's
  // rays.
  const Vec3 back = -light->localToWorldMatrix[2];
  const bool directional = light->lightType == LightType::Directional;
  return {.position = directional ? Vec4(back, 0) : Vec4(Vec3(light->localToWorldMatrix[3]), light->range),
          .color = {Vec3(light->finalColor), light->mixedLightingMode == MixedLightingMode::Subtractive ? 0 : 1},
          .attenuation = GetLightAttenuation(*light),
          .direction = {back, HalfAngle(light->spotAngle)},
          .lightOcclusionChannel = light->lightOcclusionProbeChannel,
          .layerMask = light->lightLayerMask};
}

void InitializeLightConstants_Common(const VisibleLightInfo* light, Vec4& lightColor, Vec4& lightPosition,
                                     Vec4& lightDirection, Vec4& lightAttenuation, Vec4& lightOcclusionProbeChannel,
                                     float& lightLayerMask) {
  const LightData data = InitializeLightConstants_Common(light);
  lightColor = data.color;
  lightPosition = data.position;
  lightDirection = data.direction;
  lightAttenuation = data.attenuation;
  lightOcclusionProbeChannel = data.lightOcclusionChannel;
  // Carries the mask's bits unchanged inside a float, so a reader has to reinterpret them, not
  // convert the number. A numeric conversion would lose low bits of large masks.
  lightLayerMask = std::bit_cast<float>(data.layerMask);
}

// Packs distance fading into x and y and the spot cone into z and w. A directional light keeps the
// defaults, and a point light keeps them in z and w.
Vec4 GetLightAttenuation(const VisibleLightInfo& light) {
  constexpr float kFadeStart = 0.8f;
  Vec4 attenuation = LightData().attenuation;
  if (light.lightType == LightType::Directional) return attenuation;
  const float rangeSquared = light.range * light.range;
  attenuation.x = 1 / std::max(rangeSquared, 0.0001f);
  // For any range above zero this comes to 1 / (1 - 0.64), about 2.78. A range of zero would
  // divide 0 by 0, so it keeps the default.
  if (rangeSquared > 0) attenuation.y = -rangeSquared / (rangeSquared * (kFadeStart * kFadeStart) - rangeSquared);
  if (light.lightType == LightType::Spot) {
    const float cosOuter = std::cos(HalfAngle(light.spotAngle));
    // Makes cos * z + w run from 0 at the outer cone to 1 at the inner one. Angles of 90 and 60
    // degrees give z = 1 / (0.866 - 0.707), about 6.29, and w about -4.45. The lower bound avoids
    // a division by zero when both angles are equal.
    attenuation.z = 1 / std::max(std::cos(HalfAngle(light.innerSpotAngle)) - cosOuter, 0.001f);
    attenuation.w = -cosOuter * attenuation.z;
  }
  return attenuation;
}

// Inverse-square falloff times a window that reaches 0 at `range`. Intensity 4, range 10 and
// distance 5 give 0.16 * 0.9375^2, about 0.141. The distance must be above zero.
float CalcAtten(float intensity, float range, float distance) {
  const float share = distance * distance / std::max(range * range, 0.0001f);
  const float window = std::clamp(1 - share * share, 0.f, 1.f);
  return intensity / (distance * distance) * (window * window);
}

// Finds by bisection the distance at which CalcAtten falls to the threshold. This works because
// the falloff only sinks with distance. Intensity 1 and range 100 give roughly 79.
float GetCorrectRange(float intensity, float range) {
  constexpr float kThreshold = 6.1e-5f;
  float low = 0;
  // The window can only dim the light, so the crossing lies no farther than where the bare inverse
  // square meets the threshold: about 128 for intensity 1, here cut to `range`.
  float high = std::min(std::sqrt(intensity / kThreshold) + 0.1f, range);
  // Ten halvings narrow the interval to 1/1024 of its start, about 0.1 for a start of 100.
  for (int step = 0; step < 10; ++step) {
    const float middle = (low + high) / 2;
    (CalcAtten(intensity, range, middle) > kThreshold ? low : high) = middle;
  }
  return (low + high) / 2;
}

// Only a directional light can win here, while SplitLights also accepts a sun of another type, so
// the two may disagree.
int GetMainLightIndex(const Host::CullingResults& culling, uint32_t layerMask) {
  return FindMainLight(culling.Lights(), layerMask, false);
}

// The full mask stands for every layer, and a missing main light is an empty optional here, not
// -1.
std::optional<int> GetMainLightIndex(std::span<const VisibleLight> lights) {
  const int index = FindMainLight(lights, UINT32_MAX, false);
  return index < 0 ? std::nullopt : std::optional(index);
}

// Changes the caller's order: with `start` 5, lights A, B, M with M as the main one become M, B,
// A; M gets index 5 and the rest start at 6. Places noted before the call no longer hold. Without
// a main light nothing moves.
MainLightSplit SplitMainLight(std::span<VisibleLight> lights, int start) {
  const std::optional<int> index = GetMainLightIndex(lights);
  if (!index) return {std::nullopt, -1, lights, start};
  std::swap(lights[0], lights[*index]);
  return {lights[0], start, lights.subspan(1), start + 1};
}

// The main light decides unless its mode is None. After it, the first shadowed mixed light settles
// the result even if its own mode is None, unlike in SplitLights.
MixedLightingMode GetMixedLightingMode(const std::optional<VisibleLight>& mainLight,
                                       std::span<const VisibleLight> additionalLights) {
  if (mainLight && IsMixedWithShadows(mainLight->light) && ModeOf(*mainLight->light) != MixedLightingMode::None) {
    return ModeOf(*mainLight->light);
  }
  const auto first = std::ranges::find_if(additionalLights, &IsMixedWithShadows, &VisibleLight::light);
  return first == additionalLights.end() ? MixedLightingMode::None : ModeOf(*first->light);
}

// The result is a window into the caller's array, not a copy, along with its offset there, which
// SplitMainLight can take as `start`.
std::pair<std::span<VisibleLight>, int> Filter(std::span<VisibleLight> visibleLights, uint32_t layerMask) {
  const auto [start, count] = Filter(visibleLights, layerMask, std::mem_fn(&VisibleLight::type), &OnLayer);
  return {visibleLights.subspan(start, count), start};
}

}  // namespace LightUtil
}  // namespace Tessaroc::Rendering
