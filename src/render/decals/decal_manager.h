#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "host/gfx/camera.h"
#include "host/jobs/jobs.h"
#include "render/atlas/texture_atlas.h"
#include "render/decals/decal_projector.h"
#include "render/decals/decal_update_job.h"
#include "render/graph/array_pool.h"

namespace Tessaroc::Rendering {

class SetupCommandBuffer;

struct DecalHandle {
  static constexpr int kInvalidIndex = -1;

  int index = kInvalidIndex;  ///< In the registry. It changes when another decal is removed.
  int matId = 0;
  Host::Ref<const DecalProjector> decalProjector;
};

/// The decals of one camera. Each array is absent or has DecalManager::MAX_DECAL_ON_SCREEN entries.
struct DecalPassData {
  bool enableDecal = false;
  int decalCount = 0;
  PooledArray<Host::Mat4> decalWorldToDecals;
  PooledArray<Host::Vec4> decalBoundingSpheres;
  PooledArray<Host::Vec3> decalBoundingSizes;  ///< Along the world's axes.
  PooledArray<Host::Vec4> decalUVTillingOffsets;
  PooledArray<Host::Vec4> decalParams;  ///< The layer mask's bits, material slot, fade and registry index.
  int decalMatCount = 0;
  PooledArray<Host::Vec4> decalMatBaseColors;
  // Atlas slices; -1 for an absent map.
  PooledArray<float> decalMatAlbedoIndexes;
  PooledArray<float> decalMatNormalIndexes;
  PooledArray<float> decalMatMoseIndexes;
  PooledArray<float> decalMatAffectFlags;
};

/// Keeps the enabled decal projectors, picks those of each camera and publishes them to the shaders. Main thread only;
/// every operation waits for the update job where it has to.
class DecalManager {
 public:
  static constexpr int MAX_DECAL_ON_SCREEN = 32;

  static DecalManager& Instance() { return Global<DecalManager>(); }
  static bool IsDecalMaterial(const Host::Material& material);

  ~DecalManager() { ResolveUpdateJob(); }

  int DecalCount() const { return static_cast<int>(m_decals.size()); }

  /// Made again on demand after Cleanup, with the current pipeline asset's blit material.
  TextureArrayAtlas& Atlas();
  /// Makes a new atlas of that size.
  void ReInit(int atlasSize);
  void Cleanup() { m_atlas.reset(); }

  /// Null for a projector without a material.
  std::shared_ptr<DecalHandle> AddDecal(const DecalProjector& projector);
  // These ignore a handle that was removed.
  void RemoveDecal(DecalHandle* handle);
  void UpdateCachedData(const DecalHandle& handle, const DecalProjector& projector);

  // Once in each frame.
  void StartUpdateDecalJob();
  void UpdateDecalMaterials();
  void ResolveUpdateJob() { std::exchange(m_updateJob, {}).Complete(); }

  /// Picks decals by distance alone: the most important first, and among equals the newest. Nothing when decals are off
  /// or none is registered. The five arrays of the picked decals are handed out in every case.
  std::optional<int> TryCullDecals(bool enabled, const Host::Camera& camera, RenderImportance importance,
                                   float drawDistance, PooledArray<Host::Vec4>& boundingSpheres,
                                   PooledArray<Host::Mat4>& worldToDecals, PooledArray<Host::Vec4>& UVTillingOffsets,
                                   PooledArray<Host::Vec4>& decalParams, PooledArray<Host::Vec3>& decalSizes);
  /// Gives the first `decalCount` picked decals their material slots, in the y of their `decalParams`. Returns the
  /// imported atlas, or the null handle without decals; the material arrays are then not handed out.
  TextureHandle UpdateDecalMaterials(RenderGraph& graph, int decalCount, PooledArray<Host::Vec4>& decalParams,
                                     int& matCount, PooledArray<Host::Vec4>& matBaseColors,
                                     PooledArray<float>& matAlbedoIndexes, PooledArray<float>& matNormalIndexes,
                                     PooledArray<float>& matMoseIndexes, PooledArray<float>& matAffectFlags);
  /// Sets the globals and "CLUSTER_DECAL". Returns whether there are decals.
  bool UpdateDecalDatas(SetupCommandBuffer& cmd, const DecalPassData& data);

 private:
  struct Decal {
    std::shared_ptr<DecalHandle> handle;
    DecalProjector::CachedDecalData cached;
  };

  struct DecalMaterialInfo {
    void UpdateParams();

    Host::Ref<Host::Material> material;
    Host::Vec4 baseColor{0};
    Host::Ref<Host::Texture> albedoMap;
    Host::Ref<Host::Texture> normalMap;
    Host::Ref<Host::Texture> moseMap;
    int affectFlags = 0;
  };

  int GetMaterialIndex(const Host::Ref<Host::Material>& material);
  std::optional<int> Cull(bool enabled, const Host::Camera& camera, RenderImportance importance, float drawDistance,
                          DecalPassData& data);
  TextureHandle AssignMaterials(RenderGraph& graph, DecalPassData& data);
  void FetchTier(RenderImportance tier, Host::Vec3 cameraPosition, float drawDistance, DecalPassData& data) const;
  void AddMaterialSlot(RenderGraph& graph, TextureHandle atlas, const DecalMaterialInfo& info, DecalPassData& data);

  std::optional<TextureArrayAtlas> m_atlas;
  int m_atlasSize = 128;
  std::vector<Decal> m_decals;
  std::vector<DecalBox> m_boxes;  // One for each decal; the job's while it runs.
  std::vector<DecalMaterialInfo> m_materials;
  std::unordered_map<int64_t, int> m_materialIndices;
  Host::Jobs::Handle m_updateJob;
};

}  // namespace Tessaroc::Rendering
