#pragma once

#include <vector>

#include "host/gfx/culling.h"
#include "render/data/environment_records.h"
#include "render/decals/decal_manager.h"
#include "render/graph/handles.h"
#include "render/graph/pass.h"
#include "render/lights/common_light_environment.h"
#include "render/lights/forward_plus_pass_data.h"
#include "render/lights/light_util.h"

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

/// The data of "Forward Plus Cull Pass". The graph pools it, so the light arrays keep their memory from frame to frame.
struct ForwardCPULightPassData {
  void Release();

  Host::CullingResults* cullingResults = nullptr;  ///< Lives until the frame is submitted.
  int additionalLightCount = 0;
  int additionalDirectionalLightCount = 0;
  AdditionalLightArrays lightArrays;  ///< The light arrays of a mobile device.
  BufferHandle additionalLightBuffer;
  BufferHandle lightIndicesBuffer;
  std::vector<LightUtil::LightData> additionalLightDatas;
  const Host::Camera* camera = nullptr;
  ForwardPlusPassData forwardPlusData;
  DecalPassData decalPassData;
};

/// Sorts lights and decals into depth bins and screen tiles on the worker threads. Main thread only.
namespace ForwardEnvironment {

/// Publishes the main light, and the other lights and the decals if there are any. The jobs run while the rest of the
/// camera is recorded. Lights beyond LightUtil::MaxVisibleAdditionalLights are dropped.
ForwardEnvironmentInfo Add(RenderGraph& graph, const Host::Camera& camera, Host::CullingResults& culling,
                           const EnvironmentPassParameters& parameters, const ForwardCullParameters& cullParameters,
                           const EnvironmentPassDecalParameters& decalParameters);

/// Records "Forward Plus Cull Pass" and starts its jobs. The arrays are those that DecalManager::TryCullDecals gave.
ForwardEnvironmentInfo CullForwardPlusLights(
    RenderGraph& graph, const Host::Camera& camera, Host::CullingResults& culling,
    const EnvironmentPassParameters& parameters, const ForwardCullParameters& cullParameters,
    const EnvironmentPassDecalParameters& decalParameters, bool hasAdditionalLight, bool decalEnabled, int decalCount,
    PooledArray<Host::Vec4> decalBoundingSpheres, PooledArray<Host::Mat4> decalWorldToDecals,
    PooledArray<Host::Vec4> decalUVTillingOffsets, PooledArray<Host::Vec4> decalParams,
    PooledArray<Host::Vec3> decalBoundingSizes);

/// Counts the lights and packs them: into the arrays on a mobile device, else into `additionalLightDatas`.
void SetupAdditionalLights(Host::CullingResults& culling, std::span<const VisibleLightInfo> additionalLights,
                           ForwardCPULightPassData& passData);

/// Makes the per-object lists name a light by its place among `additionalLights`, and leave out all others. Returns
/// the number of additional lights.
int SetupPerObjectLightIndices(Host::CullingResults& culling, std::span<const VisibleLightInfo> additionalLights);

/// Starts the jobs over the lights after the directional ones and the decals, and creates the two table buffers.
/// `culling` is not read.
ForwardPlusPassData SetupForwardPlus(RenderGraph& graph, const Host::Camera& camera, Host::CullingResults& culling,
                                     std::span<const VisibleLightInfo> additionalLights, int screenWidth,
                                     int screenHeight, int additionalLightsCount, int additionalDirectionalLightsCount,
                                     int decalCount, std::span<const Host::Vec4> decalBoundingSpheres,
                                     std::span<const Host::Vec3> decalBoundingSizes);

/// The pass's function: waits for the jobs, then uploads and publishes the lights, the decals and the tables.
void SetupLightsProperties(ForwardCPULightPassData& passData, BufferSetupGraphContext& ctx);

/// Rounds up to a multiple of `align`.
inline int AlignByteCount(int count, int align) { return (count + align - 1) - (count + align - 1) % align; }

}  // namespace ForwardEnvironment
}  // namespace Tessaroc::Rendering
