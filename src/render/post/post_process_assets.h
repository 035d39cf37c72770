#pragma once

#include <memory>
#include <vector>

#include "host/gfx/material.h"

namespace Tessaroc::Rendering {

/// An effect runs when it is switched on here and its volume component is active. Nothing is clamped.
class PostProcessQuality final : public Host::DataAsset {
 public:
  /// For renderer data that names none.
  static PostProcessQuality& DefaultQuality();

  bool PostProcessEnabled = true;
  bool HBAOEnabled = true;
  int DownSample = 1;                 ///< How often the sides of the occlusion are halved, beyond once.
  int RayMarchingDirectionCount = 3;  ///< 3 to 8.
  int RayMarchingStepCount = 2;
  bool BloomEnabled = true;
  bool DepthOfFieldEnabled = true;
  bool GaussianBlurEnabled = true;
  bool ChromaticAberrationEnabled = true;
  bool FilmGrainEnabled = true;
  bool VignetteEnabled = true;
  bool LensDistortionEnabled = true;

  void Describe(Host::Fields& fields) override;
};

class PostProcessResources final : public Host::DataAsset {
 public:
  struct ShaderResources {
    Host::Ref<Host::Shader> hbaoPS;
    Host::Ref<Host::Shader> bloomPS;
    Host::Ref<Host::Shader> uberPS;
    Host::Ref<Host::Shader> colorGradingLutBakerPS;
    Host::Ref<Host::Shader> gaussianDepthOfFieldPS;
    Host::Ref<Host::Shader> gaussianBlurPS;
    void Describe(Host::Fields& fields);
  };
  struct TextureResources {
    std::vector<Host::Ref<Host::Texture>> filmGrainTex;  ///< By FilmGrainLookup.
    void Describe(Host::Fields& fields);
  };

  ShaderResources shaders;
  TextureResources textures;

  void Describe(Host::Fields& fields) override;
};

/// One scene renderer's. A material whose shader is missing is null, with an error entry, and its passes fail.
struct PostProcessMaterials {
  explicit PostProcessMaterials(const PostProcessResources::ShaderResources& shaders);
  PostProcessMaterials(const PostProcessMaterials&) = delete;
  PostProcessMaterials& operator=(const PostProcessMaterials&) = delete;
  ~PostProcessMaterials() { Dispose(); }

  /// Destroys the materials in the order of the fields, which are null afterwards.
  void Dispose();

  std::unique_ptr<Host::Material> hbao;
  std::unique_ptr<Host::Material> bloom;
  std::unique_ptr<Host::Material> uber;
  std::unique_ptr<Host::Material> colorGradingLutBaker;
  std::unique_ptr<Host::Material> gaussianDepthOfField;
  std::unique_ptr<Host::Material> gaussianBlur;
};

}  // namespace Tessaroc::Rendering
