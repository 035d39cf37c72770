/*
 * Adds an ocean grid pass to the common scene renderer. The data class creates the renderer and
 * the renderer refers back to it, reading the ocean settings anew after each camera setup.
 */
#include "render/renderers/velk_scene_renderer.h"

#include "host/scene/fields.h"
#include "render/water/ocean_project_grid_pass.h"

namespace Tessaroc::Rendering {

std::unique_ptr<KeshScriptableRenderer> VelkSceneRendererData::Create() {
  return CreateSceneRenderer<VelkSceneRenderer>(*this);
}

void VelkSceneRendererData::Describe(Host::Fields& fields) {
  SceneRendererData::Describe(fields);
  fields("oceanProjectGridEnabled", oceanProjectGridEnabled)("oceanLevel", oceanLevel);
  fields("oceanWaveMaxHeight", oceanWaveMaxHeight)("oceanFit", oceanFit);
  fields("oceanShowInSceneWindow", oceanShowInSceneWindow);
}

void VelkSceneRenderer::AfterCameraSetup(RenderGraph& graph, const Host::Camera& camera, const Host::CullingResults&) {
  // Recorded even when the grid is disabled: the switch is an argument of the pass and is not
  // tested here.
  OceanProjectGridPass::Add(graph, camera, m_data->oceanProjectGridEnabled, m_data->oceanShowInSceneWindow,
                            m_data->oceanLevel, m_data->OceanWaveMaxHeight(), m_data->OceanFit());
}

}  // namespace Tessaroc::Rendering
