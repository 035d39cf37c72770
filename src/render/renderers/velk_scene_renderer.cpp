#include "render/renderers/velk_scene_renderer.h"

#include "host/scene/fields.h"

namespace Tessaroc::Rendering {

std::unique_ptr<KeshScriptableRenderer> VelkSceneRendererData::Create() {
  return std::make_unique<VelkSceneRenderer>(*this);
}

void VelkSceneRendererData::Describe(Host::Fields& fields) {
  SceneRendererData::Describe(fields);
  fields("oceanProjectGridEnabled", oceanProjectGridEnabled)("oceanLevel", oceanLevel);
  fields("oceanWaveMaxHeight", OceanWaveMaxHeight)("oceanFit", OceanFit);
  fields("oceanShowInSceneWindow", OceanShowInSceneWindow);
}

}  // namespace Tessaroc::Rendering
