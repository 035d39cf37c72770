/*
 * Declares the settings that the table pass reads from the volume stack, with defaults that stand
 * for no change. That pass reads all of these components without asking IsActive, so a component
 * at rest still has to convert to neutral numbers there. Numbers are given as default, lower limit
 * and upper limit.
 */
#pragma once

#include "host/gfx/curve.h"
#include "render/post/post_process_component.h"

// The volume components that are baked into the colour-grading table.
namespace Tessaroc::Rendering {

/// A tint with an offset in w, at rest.
inline constexpr Host::Vec4 kNeutralWheel{1, 1, 1, 0};

/// In per cent.
struct ChannelMixer final : IPostProcessComponent {
  // The three parameters that feed a channel into itself start at 100 and the other six at 0. The
  // limits let an input count double or be subtracted: -200 becomes a factor of -2.
  Float redOutRedIn{100, -200, 200};
  Float redOutGreenIn{0, -200, 200};
  Float redOutBlueIn{0, -200, 200};
  Float greenOutRedIn{0, -200, 200};
  Float greenOutGreenIn{100, -200, 200};
  Float greenOutBlueIn{0, -200, 200};
  Float blueOutRedIn{0, -200, 200};
  Float blueOutGreenIn{0, -200, 200};
  Float blueOutBlueIn{100, -200, 200};

  /// The shares of the inputs in the red, green and blue output.
  std::array<Host::Vec3, 3> Rows() const;

  bool IsActive() const override;
  void Describe(Host::VolumeParameters& parameters) override;
};

struct ColorAdjustments final : IPostProcessComponent {
  // Without limits, unlike the other numbers of this component.
  Float postExposure{0};  ///< In stops.
  Float contrast{0, -100, 100};
  Color colorFilter{Host::Color(1)};
  // In degrees; both ends are half a turn away and so meet at the same hue.
  Float hueShift{0, -180, 180};
  Float saturation{0, -100, 100};

  bool IsActive() const override;
  void Describe(Host::VolumeParameters& parameters) override;
};

struct ColorCurves final : IPostProcessComponent {
  using Curve = Host::VolumeParameter<Host::TextureCurve>;

  Curve master{Host::TextureCurve(Host::Curve::Linear())};
  Curve red{Host::TextureCurve(Host::Curve::Linear())};
  Curve green{Host::TextureCurve(Host::Curve::Linear())};
  Curve blue{Host::TextureCurve(Host::Curve::Linear())};
  // These four start from an empty curve and a value of 0.5 instead of a straight line. The two
  // driven by hue also pass true, which the other two leave out.
  Curve hueVsHue{Host::TextureCurve({}, 0.5f, true)};
  Curve hueVsSat{Host::TextureCurve({}, 0.5f, true)};
  Curve satVsSat{Host::TextureCurve({}, 0.5f)};
  Curve lumVsSat{Host::TextureCurve({}, 0.5f)};

  // The curves are not compared with their defaults, so untouched ones report active as well.
  bool IsActive() const override { return true; }
  void Describe(Host::VolumeParameters& parameters) override;
};

struct LiftGammaGain final : IPostProcessComponent {
  Vector4 lift{kNeutralWheel};
  Vector4 gamma{kNeutralWheel};
  Vector4 gain{kNeutralWheel};

  bool IsActive() const override;
  void Describe(Host::VolumeParameters& parameters) override;
};

struct ShadowsMidtonesHighlights final : IPostProcessComponent {
  Vector4 shadows{kNeutralWheel};
  Vector4 midtones{kNeutralWheel};
  Vector4 highlights{kNeutralWheel};
  // With the defaults the shadows end at 0.3 and the highlights begin at 0.55, so a value of 0.4
  // lies in neither. There is no upper limit, so the ranges may reach beyond 1.
  Float shadowsStart{0, 0};
  Float shadowsEnd{0.3f, 0};
  Float highlightsStart{0.55f, 0};
  Float highlightsEnd{1, 0};

  bool IsActive() const override;
  void Describe(Host::VolumeParameters& parameters) override;
};

struct SplitToning final : IPostProcessComponent {
  // Both the default of the two tints and the value IsActive tests against, so a tint left alone
  // counts as neutral.
  static constexpr Host::Color kGrey{0.5f, 0.5f, 0.5f, 1};

  Color shadows{kGrey};
  Color highlights{kGrey};
  Float balance{0, -100, 100};

  // The balance is left out: moving it while both tints are grey does not make the component
  // active.
  bool IsActive() const override { return shadows.Value() != kGrey || highlights.Value() != kGrey; }
  void Describe(Host::VolumeParameters& parameters) override;
};

// Neutral and ACES each have a shader keyword, set in RenderColorGradingLut, and None is the
// absence of both. A further mode needs a keyword there.
BOOST_DEFINE_ENUM_CLASS(TonemappingMode, None, Neutral, ACES)
using TonemappingModeParameter = Host::VolumeParameter<TonemappingMode>;

struct Tonemapping final : IPostProcessComponent {
  TonemappingModeParameter mode{TonemappingMode::None};

  bool IsActive() const override { return mode.Value() != TonemappingMode::None; }
  void Describe(Host::VolumeParameters& parameters) override;
};

struct WhiteBalance final : IPostProcessComponent {
  Float temperature{0, -100, 100};
  Float tint{0, -100, 100};

  bool IsActive() const override { return temperature.Value() != 0 || tint.Value() != 0; }
  void Describe(Host::VolumeParameters& parameters) override;
};

}  // namespace Tessaroc::Rendering
