/*
 * Holds the settings of the screen effects as volume parameters, each with a default and mostly
 * with limits, and tells through IsActive whether an effect has anything to do. Numbers are given
 * as default, lower limit and, where there is one, upper limit. Left at their defaults the effects
 * are inactive, through a strength of zero or, for ColorLookup, for want of a texture.
 */
#pragma once

#include "render/post/post_process_component.h"

// The volume components of the effects that have passes of their own, and of the final composite.
namespace Tessaroc::Rendering {

struct Bloom final : IPostProcessComponent {
  Float intensity{0, 0};
  Float threshold{1, 0};
  Float softKnee{0.5f, 0, 1};
  Float clamp{65472, 0};
  Float diffusion{7, 1, 10};
  Color color{Host::Color(1)};
  Texture dirtTexture;
  Float dirtIntensity{0, 0};

  // The intensity alone decides; raising dirtIntensity does not switch the effect on.
  bool IsActive() const override { return intensity.Value() > 0; }
  void Describe(Host::VolumeParameters& parameters) override;
};

struct ChromaticAberration final : IPostProcessComponent {
  Float intensity{0, 0, 1};

  bool IsActive() const override { return intensity.Value() > 0; }
  void Describe(Host::VolumeParameters& parameters) override;
};

/// A table of the game's own, applied after the grading: a strip of as many squares as it is high.
struct ColorLookup final : IPostProcessComponent {
  Texture texture;
  Float contribution{1, 0, 1};

  // Tests presence only, so taking the texture away makes the component inactive whatever the
  // contribution.
  bool ValidateLUT() const { return static_cast<bool>(texture.Value()); }
  bool IsTileCompatible() const { return true; }

  // The contribution starts at 1, so setting a texture is enough to switch this on.
  bool IsActive() const override { return contribution.Value() > 0 && ValidateLUT(); }
  void Describe(Host::VolumeParameters& parameters) override;
};

/// For the game; no component has it.
BOOST_DEFINE_ENUM_CLASS(DepthOfFieldMode, Off, Gaussian, Bokeh)
using DepthOfFieldModeParameter = Host::VolumeParameter<DepthOfFieldMode>;

struct DepthOfField final : IPostProcessComponent {
  // With the defaults the range from 10 to 15 stays sharp, and the blur sets in from 10 down to 9
  // and from 15 up to 16.
  Float nearDistance{10, 0};
  Float farDistance{15, 0};
  Float graidentDistance{1, 0.01f};  ///< Over which the blur sets in, outside the two.
  Float blur{0, 0, 5};

  bool IsActive() const override { return blur.Value() > 0; }
  void Describe(Host::VolumeParameters& parameters) override;
};

/// All but Custom are indices into the resources' grain textures.
BOOST_DEFINE_ENUM_CLASS(FilmGrainLookup, Thin1, Thin2, Medium1, Medium2, Medium3, Medium4, Medium5, Medium6, Large01,
                        Large02, Custom)
using FilmGrainLookupParameter = Host::VolumeParameter<FilmGrainLookup>;

struct FilmGrain final : IPostProcessComponent {
  FilmGrainLookupParameter type{FilmGrainLookup::Thin1};
  Float intensity{0, 0, 1};
  Float response{0.8f, 0, 1};
  Texture texture;

  bool IsActive() const override {
    // Custom has no built-in texture to fall back on: at an intensity of 0.5 it is inactive until
    // `texture` is set, while Thin1 is active at once.
    return intensity.Value() > 0 && (type.Value() != FilmGrainLookup::Custom || texture.Value());
  }
  void Describe(Host::VolumeParameters& parameters) override;
};

struct GaussianBlur final : IPostProcessComponent {
  Float sampleScale{0, 0};  ///< The standard deviation.

  bool IsActive() const override { return sampleScale.Value() > 0; }
  void Describe(Host::VolumeParameters& parameters) override;
};

struct HBAO final : IPostProcessComponent {
  Float RayMarchingRadius{0.8f, 0, 2};
  // PrepareHBAOParameters halves this for the layers, so 128 becomes 64.
  Host::VolumeParameter<int> MaxPixelRadius{128, 64, 512};
  // The upper limit keeps 1 - AngleBiasValue at 0.5 or more; PrepareHBAOParameters divides by it.
  Float AngleBiasValue{0.05f, 0, 0.5f};
  Float Strength{0, 0, 10};
  Float MaxDistance{150, 0.01f};
  Float DistanceFalloff{50, 0.01f};
  Float BlurRadius{1.5f, 0, 3};  ///< Only stored.

  bool IsActive() const override { return Strength.Value() > 0; }
  void Describe(Host::VolumeParameters& parameters) override;
};

struct LensDistortion final : IPostProcessComponent {
  Float intensity{0, -1, 1};
  Float xMultiplier{1, 0, 1};
  Float yMultiplier{1, 0, 1};
  Vector2 center{Host::Vec2(0.5f)};
  Float scale{1, 0.01f, 5};

  bool IsActive() const override {
    // The intensity may be negative, hence the test against zero rather than for a positive value.
    // With both multipliers at zero no axis is left to distort.
    return intensity.Value() != 0 && (xMultiplier.Value() > 0 || yMultiplier.Value() > 0);
  }
  void Describe(Host::VolumeParameters& parameters) override;
};

struct Vignette final : IPostProcessComponent {
  Color color{Host::Color(0, 0, 0, 1)};
  Vector2 center{Host::Vec2(0.5f)};
  Float intensity{0, 0, 1};
  Float smoothness{0.2f, 0.01f, 1};
  Host::VolumeParameter<bool> rounded{false};

  bool IsActive() const override { return intensity.Value() > 0; }
  void Describe(Host::VolumeParameters& parameters) override;
};

}  // namespace Tessaroc::Rendering
