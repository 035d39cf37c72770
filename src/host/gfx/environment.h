#pragma once

#include "host/gfx/light.h"
#include "host/gfx/material.h"

namespace Host {

/// The light that comes from all around. Colours are sRGB.
struct EnvironmentSettings {
  Ref<Light> sun;
  Ref<Material> sky;  ///< Its pass 0 is drawn as one triangle over the view.
  Color ambientSky{0.21f, 0.23f, 0.26f, 1};
  Color ambientEquator{0.11f, 0.13f, 0.13f, 1};
  Color ambientGround{0.05f, 0.04f, 0.04f, 1};
  Color subtractiveShadowColor{0.42f, 0.48f, 0.63f, 1};
  Ref<Texture> reflection;  ///< A cube.
  Vec4 reflectionDecode{1, 1, 0, 0};
  float reflectionIntensity = 1;

  /// The mean of the ambient light over all directions, linear.
  Vec3 MeanAmbient() const;
};

/// Gives a scene its EnvironmentSettings, whose fields it has in a file.
class Environment final : public Listed<Environment> {
 public:
  /// Of the one that was enabled last, else the defaults.
  static const EnvironmentSettings& Current();

  EnvironmentSettings settings;

  void Describe(Fields& fields) override;
};

/// A cube map that stands for the surroundings of a box.
class ReflectionProbe final : public Listed<ReflectionProbe> {
 public:
  Ref<Texture> texture;
  Vec3 size{10};  ///< Along the world's axes.
  Vec3 offset{0};
  float blendDistance = 1;
  int importance = 1;
  bool boxProjection = false;

  void Describe(Fields& fields) override;
};

}  // namespace Host
