#pragma once

#include "host/gfx/culling.h"
#include "render/data/environment_records.h"
#include "render/decals/decal_manager.h"
#include "render/graph/handles.h"
#include "render/lights/common_light_environment.h"

namespace Tessaroc::Rendering {

class RenderGraph;

/// The view depths that the grid covers, in either order.
struct ClusterCullParameters {
  float zStart = 0;
  float zEnd = 0;
};

/// All null when there was nothing to cull. The two buffers always are.
struct ClusterEnvironmentInfo {
  TextureHandle clusterGrid;
  BufferHandle lightBuffer;
  BufferHandle clusterIndexList;
  TextureHandle decalAtlas;

  void ReadInfo(IRenderGraphPassBuilderReader& builder) const;
};

/// Sorts lights and decals into a grid of view-space cells with a compute shader.
namespace ClusterEnvironment {

inline constexpr int XRes = 32;
inline constexpr int YRes = 16;
inline constexpr int ZRes = 64;
inline constexpr int XResBase = 32;
inline constexpr int YResBase = 16;
inline constexpr int MaxGPULightCount = 32;
inline constexpr int CLUSTER_COUNT = XRes * YRes * ZRes;
inline constexpr int AVERAGE_OVERLAPPING_LIGHTS_PER_CLUSTER = 4;
inline constexpr int INDEX_BUFFER_LENGTH = CLUSTER_COUNT * AVERAGE_OVERLAPPING_LIGHTS_PER_CLUSTER;

struct ClusterInfo {
  Host::Mat4 invP;
  Host::Mat4 V;
  Host::Vec3 cameraForward;
  float zNear;
  float zFar;
  float zStart;
  float zEnd;
  float screenDeltaX;  ///< Pixels in one cell.
  float screenDeltaY;
  int screenWidth;
  int screenHeight;
  int xRes;
  int yRes;
};

/// The data of the pass that culls into the grid. Its light arrays are refilled in every frame; entries beyond the
/// lights keep what they held.
struct ClusterCullMobilePassData {
  ClusterCullMobilePassData();
  void Release() { decalPassData = {}; }

  int LightCount() const { return directionalLightCount + spotLightCount + pointLightCount; }
  bool NeedsCulling() const { return spotLightCount + pointLightCount > 0 || decalPassData.enableDecal; }

  ClusterInfo clusterInfo;
  TextureHandle clusterGrid;
  int additionalLightCount;
  int directionalLightCount;
  int spotLightCount;
  int pointLightCount;
  std::vector<Host::Vec4> additionalLightPositions;
  std::vector<Host::Vec4> additionalLightColors;
  std::vector<Host::Vec4> additionalLightAttenuations;
  std::vector<Host::Vec4> additionalLightDirections;
  std::vector<Host::Vec4> additionalLightOcclusionProbeChannels;
  std::vector<float> additionalLightLayerMask;  ///< Each holds a mask's 32 bits.
  const Host::Camera* camera = nullptr;
  DecalPassData decalPassData;
};

/// Whether the device can run it.
bool Valid();

/// Publishes the main light, and the other lights and the decals if there are any. These are culled with their pass
/// unless some pass calls ReadInfo.
ClusterEnvironmentInfo Add(RenderGraph& graph, const Host::Camera& camera, Host::CullingResults& culling,
                           const EnvironmentPassParameters& parameters, const ClusterCullParameters& cullParameters,
                           const EnvironmentPassDecalParameters& decalParameters);

ClusterInfo CalcClusterInfo(const Host::Camera& camera, float zStart, float zEnd, int screenWidth, int screenHeight);

/// Records the pass that culls the lights and the decals that TryCullDecals picked into `clusterGrid`. Returns the grid
/// and the decal atlas.
ClusterEnvironmentInfo CullClusterLightsMobile(RenderGraph& graph, const Host::Camera& camera,
                                               std::span<const VisibleLightInfo> additionalLights,
                                               const ClusterInfo& clusterInfo, TextureHandle clusterGrid,
                                               DecalPassData decals);

/// Packs the lights that the shaders have room for, and counts them by type. Other types are packed, not counted.
void SetupAdditionalLights(std::span<const VisibleLightInfo> additionalLights, ClusterCullMobilePassData& passData,
                           int& directionalLightCount, int& spotLightCount, int& pointLightCount);

// Offered to the game. The first two round to a power of two, and give 1 below 1.
int Log2ShiftUp(int number);
int Log2ShiftDown(int number);
int CalcScreenDelta(int size, int res);
/// The number of cells and their size.
glm::ivec2 CalcScreenRes(int size, int resBase);

}  // namespace ClusterEnvironment
}  // namespace Tessaroc::Rendering
