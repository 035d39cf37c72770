#pragma once

#include "host/gfx/render_settings.h"
#include "host/scene/component.h"
#include "render/renderers/velk_scene_renderer.h"

namespace Game {

/// The scene renderer of the game's own pipeline: the ocean's, and the reflection probes that each camera sees, packed
/// into the atlas and published for the lit shaders. The package's pipeline cannot name it, as it is read before the
/// module is loaded.
class ProbeSceneRendererData final : public Tessaroc::Rendering::VelkSceneRendererData {
 public:
  std::unique_ptr<Tessaroc::Rendering::KeshScriptableRenderer> Create() override;
};

/// While it is enabled, the host draws with its pipeline in place of the package's.
class ScenePipeline final : public Host::Component {
 public:
  Host::Ref<Host::PipelineAsset> pipeline;

  void Describe(Host::Fields& fields) override;

 private:
  void OnEnable() override;
  void OnDisable() override;

  Host::Ref<Host::PipelineAsset> m_replaced;
};

}  // namespace Game
