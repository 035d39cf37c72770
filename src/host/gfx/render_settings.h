#pragma once

#include <string>
#include <vector>

#include "host/gfx/pixel_format.h"
#include "host/scene/asset.h"
#include "host/system/math.h"

namespace Host {

class RenderPipeline;

BOOST_DEFINE_ENUM_CLASS(ColorSpace, Gamma, Linear)

/// Configures a pipeline and makes it.
class PipelineAsset : public DataAsset {
 public:
  virtual std::unique_ptr<RenderPipeline> CreatePipeline() = 0;
};

struct QualityLevel {
  std::string name;
  Ref<PipelineAsset> pipeline;  ///< Takes the place of the default one.
  bool distanceShadowmask = false;

  void Describe(Fields& fields);
};

struct RenderSettings {
  Ref<PipelineAsset> pipeline;
  Ref<DataAsset> pipelineGlobalSettings;
  ColorSpace colorSpace = ColorSpace::Linear;
  std::vector<QualityLevel> qualityLevels{{"Low"}, {"Medium"}, {"High"}};
  int qualityLevel = 0;  ///< A value beyond either end means that end.

  // A pipeline sets these.
  std::string pipelineTag;
  int maximumShaderLod = INT32_MAX;
  uint32_t defaultRenderingLayerMask = 1;
  int antiAliasing = 0;  ///< Samples of the back buffer; 0 counts as 1.
  bool linearLightIntensity = false;
  bool constantBatching = false;  ///< A hint, which a device may ignore.

  const QualityLevel& Quality() const;

  /// The quality level's, else the default one.
  Ref<PipelineAsset> CurrentPipeline() const { return Quality().pipeline ? Quality().pipeline : pipeline; }
};

/// The first five fields of RenderSettings. The built-in resource "RenderSettings" is applied at the start.
class RenderSettingsAsset final : public DataAsset {
 public:
  RenderSettings settings;

  void Describe(Fields& fields) override;
};

// Alpha stays as it is.
Color SrgbToLinear(Color color);
Color LinearToSrgb(Color color);

namespace Graphics {

RenderSettings& Settings();

Color SrgbToActiveSpace(Color color);
Color LinearToActiveSpace(Color color);

PixelFormat DefaultLdrFormat();
PixelFormat DefaultHdrFormat();

}  // namespace Graphics
}  // namespace Host
