#pragma once

#include "host/gfx/culling.h"
#include "render/data/environment_records.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

class RenderGraph;

struct ForwardCullParameters {};

/// All null when there was nothing to cull. On a mobile device the first two always are.
struct ForwardEnvironmentInfo {
  BufferHandle additionalLightData;
  BufferHandle lightIndicesBuffer;
  BufferHandle zBinBuffer;
  BufferHandle tileMasksBuffer;
  TextureHandle decalAtlas;

  /// Leaves out the atlas: its copies are never culled, and passes run in the order of recording.
  void ReadInfo(IRenderGraphPassBuilderReader& builder) const;
};

/// Sorts lights and decals into depth bins and screen tiles on the worker threads.
namespace ForwardEnvironment {

/// Publishes the main light, and the other lights and the decals if there are any. The jobs run while the rest of the
/// camera is recorded. Lights beyond LightUtil::MaxVisibleAdditionalLights are dropped.
ForwardEnvironmentInfo Add(RenderGraph& graph, const Host::Camera& camera, Host::CullingResults& culling,
                           const EnvironmentPassParameters& parameters, const ForwardCullParameters& cullParameters,
                           const EnvironmentPassDecalParameters& decalParameters);

/// Makes the per-object lists name a light by its place among `additionalLights`, and leave out all others. Returns
/// the number of additional lights.
int SetupPerObjectLightIndices(Host::CullingResults& culling, std::span<const VisibleLightInfo> additionalLights);

}  // namespace ForwardEnvironment
}  // namespace Tessaroc::Rendering
