#pragma once

#include <memory>

#include "host/gfx/material.h"

namespace Tessaroc::Rendering {

/// The shaders and textures that the pipeline itself needs.
class KeshRenderPipelineResources final : public Host::DataAsset {
 public:
  struct ShaderResources {
    Host::Ref<Host::Shader> blitPS;
    Host::Ref<Host::Shader> rtClearPS;
    Host::Ref<Host::Shader> copyDepthPS;
    Host::Ref<Host::Shader> clusterCullCS;
    Host::Ref<Host::Shader> distortionPS;
    Host::Ref<Host::Shader> materialErrorPS;
    Host::Ref<Host::Shader> rgClearPS;
    Host::Ref<Host::Shader> rgResolveDepthPS;
    void Describe(Host::Fields& fields);
  };
  struct MaterialResources {
    void Describe(Host::Fields&) {}
  };
  struct TextureResources {
    Host::Ref<Host::Texture> pbr3lut;
    void Describe(Host::Fields& fields);
  };

  ShaderResources shaders;
  MaterialResources materials;
  TextureResources textures;

  void Describe(Host::Fields& fields) override;
};

/// For editing tools; nothing reads it at run time.
class KeshRenderPipelineEditorResources final : public Host::DataAsset {
 public:
  struct MaterialResources {
    Host::Ref<Host::Material> defaultMaterial;
    Host::Ref<Host::Material> defaultParticleMaterial;
    Host::Ref<Host::Material> defaultDecalMaterial;
    Host::Ref<Host::Material> defaultTerrainMaterial;
    void Describe(Host::Fields& fields);
  };

  MaterialResources materials;

  void Describe(Host::Fields& fields) override;
};

/// The materials that passes share. One whose shader is missing is null, with an error entry.
struct PipelineCommonMaterials {
  explicit PipelineCommonMaterials(const KeshRenderPipelineResources::ShaderResources& shaders);
  /// Destroys the seven materials.
  void Dispose();

  std::unique_ptr<Host::Material> blit;
  std::unique_ptr<Host::Material> rtClear;
  std::unique_ptr<Host::Material> copyDepth;
  std::unique_ptr<Host::Material> distortionBlit;
  std::unique_ptr<Host::Material> materialError;
  std::unique_ptr<Host::Material> rgClear;
  std::unique_ptr<Host::Material> rgResolveDepth;
};

}  // namespace Tessaroc::Rendering
