/*
 * Answers from one shared RenderSettings which quality level, colour space and target formats
 * apply. The active-space conversions and the choice of the LDR format read colorSpace at each
 * call, so a change to it shows at the next one. Colours and textures made earlier are not
 * converted.
 */
#include "host/gfx/render_settings.h"

#include "host/gfx/device_caps.h"
#include "host/scene/fields.h"

namespace Host {
namespace {

struct FallbackLevel : QualityLevel {};

bool IsLinear() { return Graphics::Settings().colorSpace == ColorSpace::Linear; }

}  // namespace

void QualityLevel::Describe(Fields& fields) {
  fields("name", name)("pipeline", pipeline)("distanceShadowmask", distanceShadowmask);
}

const QualityLevel& RenderSettings::Quality() const {
  // Without this check the upper bound below would be -1, under the lower one, which std::clamp
  // forbids. With three levels, 7 picks index 2 and -1 picks index 0.
  if (qualityLevels.empty()) return Tessaroc::Global<FallbackLevel>();
  return qualityLevels[std::clamp<int>(qualityLevel, 0, qualityLevels.size() - 1)];
}

void RenderSettingsAsset::Describe(Fields& fields) {
  fields("pipeline", settings.pipeline)("pipelineGlobalSettings", settings.pipelineGlobalSettings);
  fields("colorSpace", settings.colorSpace)("qualityLevels", settings.qualityLevels);
  fields("qualityLevel", settings.qualityLevel);
}

Color SrgbToLinear(Color color) {
  for (int i = 0; i < 3; ++i) {
    // Negative values take the straight branch, so pow never gets a negative base. 0.5 becomes
    // about 0.214.
    color[i] = color[i] <= 0.04045f ? color[i] / 12.92f : std::pow((color[i] + 0.055f) / 1.055f, 2.4f);
  }
  return color;
}

Color LinearToSrgb(Color color) {
  for (int i = 0; i < 3; ++i) {
    color[i] = color[i] <= 0.0031308f ? color[i] * 12.92f : 1.055f * std::pow(color[i], 1 / 2.4f) - 0.055f;
  }
  return color;
}

RenderSettings& Graphics::Settings() { return Tessaroc::Global<RenderSettings>(); }

Color Graphics::SrgbToActiveSpace(Color color) { return IsLinear() ? SrgbToLinear(color) : color; }

Color Graphics::LinearToActiveSpace(Color color) { return IsLinear() ? color : LinearToSrgb(color); }

PixelFormat Graphics::DefaultLdrFormat() {
  // The sRGB format encodes on write and decodes on read. In gamma space the values are encoded
  // already, so they are stored as they are.
  return IsLinear() ? PixelFormat::R8G8B8A8_SRGB : PixelFormat::R8G8B8A8_UNorm;
}

PixelFormat Graphics::DefaultHdrFormat() {
  constexpr PixelFormat kHalf = PixelFormat::R16G16B16A16_SFloat;
  return Caps().Supports(kHalf, FormatUsage::Render) ? kHalf : DefaultLdrFormat();
}

}  // namespace Host
