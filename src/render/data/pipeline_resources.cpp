/*
 * Lists the fields of the resource assets for the host, and turns the pipeline's shaders into the
 * materials that passes share. The asset only refers to shaders, while PipelineCommonMaterials
 * owns what it creates from them until Dispose or its own end.
 */
#include "render/data/pipeline_resources.h"

#include "host/scene/fields.h"

namespace Tessaroc::Rendering {

using Host::Material;

void KeshRenderPipelineResources::ShaderResources::Describe(Host::Fields& fields) {
  fields("blitPS", blitPS)("rtClearPS", rtClearPS)("copyDepthPS", copyDepthPS)("clusterCullCS", clusterCullCS);
  fields("distortionPS", distortionPS)("materialErrorPS", materialErrorPS)("rgClearPS", rgClearPS);
  fields("rgResolveDepthPS", rgResolveDepthPS);
}

void KeshRenderPipelineResources::TextureResources::Describe(Host::Fields& fields) { fields("pbr3lut", pbr3lut); }

void KeshRenderPipelineResources::Describe(Host::Fields& fields) {
  fields("shaders", shaders)("materials", materials)("textures", textures);
}

void KeshRenderPipelineEditorResources::MaterialResources::Describe(Host::Fields& fields) {
  fields("defaultMaterial", defaultMaterial)("defaultParticleMaterial", defaultParticleMaterial);
  fields("defaultDecalMaterial", defaultDecalMaterial)("defaultTerrainMaterial", defaultTerrainMaterial);
}

void KeshRenderPipelineEditorResources::Describe(Host::Fields& fields) { fields("materials", materials); }

// Seven of the eight shaders become materials; clusterCullCS gets none. Each material is created
// on its own, so one missing shader does not keep the others from being made.
PipelineCommonMaterials::PipelineCommonMaterials(const KeshRenderPipelineResources::ShaderResources& shaders)
    : blit(Material::TryCreate(shaders.blitPS, "blit")),
      rtClear(Material::TryCreate(shaders.rtClearPS, "rtClear")),
      copyDepth(Material::TryCreate(shaders.copyDepthPS, "copyDepth")),
      distortionBlit(Material::TryCreate(shaders.distortionPS, "distortionBlit")),
      materialError(Material::TryCreate(shaders.materialErrorPS, "materialError")),
      rgClear(Material::TryCreate(shaders.rgClearPS, "rgClear")),
      rgResolveDepth(Material::TryCreate(shaders.rgResolveDepthPS, "rgResolveDepth")) {}

void PipelineCommonMaterials::Dispose() {
  // The list is written by hand, so a new material has to be added here too. Resetting a null
  // pointer does nothing, which allows for materials that were not created and for a second call.
  for (auto* material : {&blit, &rtClear, &copyDepth, &distortionBlit, &materialError, &rgClear, &rgResolveDepth}) {
    material->reset();
  }
}

}  // namespace Tessaroc::Rendering
