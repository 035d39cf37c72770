/*
 * Tracks decals, picks those within reach of a camera and passes them with their materials to the
 * shaders. m_decals and m_boxes run in parallel up to DecalCount(), and each handle stores its
 * decal's index in both, which can change when another decal is removed. The steps build on each
 * other: StartUpdateDecalJob refreshes the boxes, Cull fills the pass data, AssignMaterials adds
 * material slots to it, and UpdateDecalDatas uploads the result. The list must not change between
 * Cull and AssignMaterials, because culled decals are referred to by index.
 */
#include "render/decals/decal_manager.h"

#include <bit>

#include "host/scene/scene_object.h"
#include "render/data/pipeline_asset.h"
#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering {

using Host::Vec3;
using Host::Vec4;

namespace {

constexpr int kMapsPerMaterial = 3;
constexpr int kDecalBlockSize = 128;

/// By bit.
constexpr Host::PropertyId kAffects[] = {"_AffectAlbedo",     "_AffectNormal",   "_AffectAO",   "_AffectMetal",
                                         "_AffectSmoothness", "_AffectEmission", "_AffectAlpha"};

// Gathers what a box is computed from; comparing an old and a new pose tells whether the decal
// moved.
DecalPose PoseOf(const DecalProjector& projector) {
  const Host::SceneObject& object = projector.Owner();
  return {object.Position(), object.Rotation(), projector.effectiveScale(), projector.size(), projector.pivot()};
}

// A texture that is absent or not two-dimensional counts as no map, which AddMaterialSlot turns
// into index -1.
Host::Ref<Host::Texture> FlatMap(const Host::Material& material, Host::PropertyId id) {
  const Host::Ref<Host::Texture> texture = material.GetTexture(id);
  return texture && texture->Spec().dimension == Host::TextureDimension::Tex2D ? texture : nullptr;
}

// Asks for the full length at once, so that FetchTier and AddMaterialSlot can write up to the
// limit without growing an array.
template <class... Types>
void Rent(PooledArray<Types>&... arrays) {
  ((arrays = ArrayPool::Get<Types>(DecalManager::MAX_DECAL_ON_SCREEN)), ...);
}

}  // namespace

bool DecalManager::IsDecalMaterial(const Host::Material& material) {
  return material.HasProperty("_ThisIsADecalProjectorShader");
}

TextureArrayAtlas& DecalManager::Atlas() {
  // Built at first use, when a current pipeline asset must exist to supply the blit material. The
  // count allows three maps for each decal on screen, enough even if no two share a material.
  if (!m_atlas) {
    m_atlas.emplace("Decal Atlas", m_atlasSize, m_atlasSize, kMapsPerMaterial * MAX_DECAL_ON_SCREEN,
                    KeshRenderPipelineAsset::Current()->CommonMaterials().blit.get(), 0, "_SourceTex");
  }
  return *m_atlas;
}

void DecalManager::ReInit(int atlasSize) {
  Cleanup();
  // Stored before the call below, which reads the size only when it builds the atlas.
  m_atlasSize = atlasSize;
  Atlas();
}

int DecalManager::GetMaterialIndex(const Host::Ref<Host::Material>& material) {
  // The size before insertion is the index that a new material is about to get. Decals with the
  // same material share one entry.
  const auto [entry, isNew] = m_materialIndices.try_emplace(material->Id(), m_materials.size());
  // Only the material is stored; its colour, maps and flags are read by UpdateDecalMaterials().
  if (isNew) m_materials.push_back({material});
  return entry->second;
}

std::shared_ptr<DecalHandle> DecalManager::AddDecal(const DecalProjector& projector) {
  if (!projector.material()) return nullptr;
  ResolveUpdateJob();
  const int index = DecalCount();
  // Grows in blocks, from 0 to 128 to 256, so the array can be longer than DecalCount(). The job
  // is resolved first because it works on this array.
  if (index == std::ssize(m_boxes)) ArrayExtensions::ResizeArray(m_boxes, index + kDecalBlockSize);
  const auto handle = std::make_shared<DecalHandle>(index, GetMaterialIndex(projector.material()), &projector);
  m_decals.push_back({handle});
  // Needs the entry just pushed, since it finds the decal by the handle's index.
  UpdateCachedData(*handle, projector);
  return handle;
}

void DecalManager::RemoveDecal(DecalHandle* handle) {
  // A null handle, or one already removed, is ignored.
  if (!handle || handle->index == DecalHandle::kInvalidIndex) return;
  ResolveUpdateJob();
  const int index = handle->index;
  // The last decal takes over the freed index, so no other has to move. With decals 0 to 4,
  // removing 1 puts decal 4 at index 1.
  m_boxes[index] = m_boxes[DecalCount() - 1];
  m_decals.back().handle->index = index;
  // Has to follow the line above: when the last decal itself is removed, both lines write to the
  // same handle, and it must end up invalid.
  handle->index = DecalHandle::kInvalidIndex;
  std::swap(m_decals[index], m_decals.back());
  m_decals.pop_back();
}

void DecalManager::UpdateCachedData(const DecalHandle& handle, const DecalProjector& projector) {
  if (handle.index == DecalHandle::kInvalidIndex) return;
  ResolveUpdateJob();
  m_decals[handle.index].cached = projector.GetCachedDecalData();
  m_boxes[handle.index] = {PoseOf(projector)};
  // Replacing the box dropped what was derived from the old pose. Running the job here for this
  // one decal makes it ready without waiting for StartUpdateDecalJob.
  DecalUpdateJob{m_boxes}.Execute(handle.index);
}

void DecalManager::StartUpdateDecalJob() {
  constexpr int kBatch = 32;
  ResolveUpdateJob();
  // Transforms cache their matrices, so they are read here and not on the workers.
  bool anyMoved = false;
  for (int i = 0; i < DecalCount(); ++i) {
    const DecalProjector* projector = m_decals[i].handle->decalProjector.Get();
    // A projector that no longer exists leaves its last pose in place, so its box is not marked as
    // moved.
    const DecalPose pose = projector ? PoseOf(*projector) : m_boxes[i].pose;
    // The exchange stores the new pose and yields the old one for the comparison.
    anyMoved |= m_boxes[i].dirty = std::exchange(m_boxes[i].pose, pose) != pose;
  }
  if (anyMoved) m_updateJob = Host::Jobs::ScheduleParallel(DecalUpdateJob{m_boxes}, DecalCount(), kBatch);
}

void DecalManager::DecalMaterialInfo::UpdateParams() {
  *this = {material};
  // The fields were just reset, so a null or unsuitable material keeps no old maps, and the flags
  // below do not add to earlier bits.
  if (!material || !IsDecalMaterial(*material)) return;
  baseColor = material->GetVector("_BaseColor");
  albedoMap = FlatMap(*material, "_BaseColorMap");
  normalMap = FlatMap(*material, "_NormalMap");
  moseMap = FlatMap(*material, "_MaskMap");
  // Albedo is bit 0 and alpha bit 6; a material that affects only albedo and AO gives 1 + 4 = 5.
  for (int bit = 0; bit < std::ssize(kAffects); ++bit) affectFlags |= (material->GetFloat(kAffects[bit]) != 0) << bit;
}

void DecalManager::UpdateDecalMaterials() {
  for (DecalMaterialInfo& info : m_materials) info.UpdateParams();
}

std::optional<int> DecalManager::TryCullDecals(bool enabled, const Host::Camera& camera, RenderImportance importance,
                                               float drawDistance, PooledArray<Vec4>& boundingSpheres,
                                               PooledArray<Host::Mat4>& worldToDecals,
                                               PooledArray<Vec4>& UVTillingOffsets, PooledArray<Vec4>& decalParams,
                                               PooledArray<Vec3>& decalSizes) {
  DecalPassData data;
  const std::optional<int> count = Cull(enabled, camera, importance, drawDistance, data);
  // The arrays are handed over even when there is no count, as Cull rents them before it decides.
  boundingSpheres = std::move(data.decalBoundingSpheres);
  worldToDecals = std::move(data.decalWorldToDecals);
  UVTillingOffsets = std::move(data.decalUVTillingOffsets);
  decalParams = std::move(data.decalParams);
  decalSizes = std::move(data.decalBoundingSizes);
  return count;
}

std::optional<int> DecalManager::Cull(bool enabled, const Host::Camera& camera, RenderImportance importance,
                                      float drawDistance, DecalPassData& data) {
  data = {};
  Rent(data.decalBoundingSpheres, data.decalWorldToDecals, data.decalUVTillingOffsets, data.decalParams,
       data.decalBoundingSizes);
  // No value means that culling did not run; zero means that it ran and found nothing.
  if (!enabled || m_decals.empty()) return std::nullopt;
  ResolveUpdateJob();
  // The highest tier goes first, so that the less important decals are the ones left out when
  // space runs short. An importance of Default takes Important and Default, then stops;
  // NotImportant takes all three.
  for (const auto tier : {RenderImportance::Important, RenderImportance::Default, RenderImportance::NotImportant}) {
    FetchTier(tier, camera.Owner().Position(), drawDistance, data);
    if (tier <= importance) break;
  }
  data.enableDecal = data.decalCount > 0;
  return data.decalCount;
}

void DecalManager::FetchTier(RenderImportance tier, Vec3 cameraPosition, float drawDistance,
                             DecalPassData& data) const {
  for (int i = DecalCount() - 1; i >= 0 && data.decalCount < MAX_DECAL_ON_SCREEN; --i) {
    const DecalProjector::CachedDecalData& cached = m_decals[i].cached;
    if (cached.importance != tier) continue;
    const DecalBox& box = m_boxes[i];
    // The smaller draw distance wins, and is measured from the sphere's surface rather than its
    // centre.
    const float reach = box.boundingSphere.w + std::min(cached.drawDistance, drawDistance);
    const float distance = glm::distance(Vec3(box.boundingSphere), cameraPosition);
    // A box without volume covers nothing, and has no inverse.
    if (distance > reach || glm::determinant(box.decalToWorld) == 0) continue;

    // With a reach of 50 and a fade scale of 0.8, the last 10 units fade: full strength up to 40,
    // half at 45, none at 50. A scale of 1 leaves no fading, and the check avoids a division by
    // zero.
    const float fadeLength = reach * (1 - cached.fadeScale);
    const float fade = fadeLength > 0 ? std::min((reach - distance) / fadeLength, 1.f) : 1;
    const int n = data.decalCount++;
    data.decalWorldToDecals[n] = glm::inverse(box.decalToWorld);
    data.decalBoundingSpheres[n] = box.boundingSphere;
    data.decalBoundingSizes[n] = Host::Bounds{Vec3(0), Vec3(1)}.Transformed(box.decalToWorld).extents;
    data.decalUVTillingOffsets[n] = cached.uvScaleBias;
    // In order: the layer mask's bits kept unchanged in a float, the material slot that
    // AssignMaterials fills in, the opacity, and the index in m_decals that AssignMaterials reads
    // back.
    data.decalParams[n] = Vec4(std::bit_cast<float>(cached.decalLayerMask), 0, cached.fadeFactor * fade, i);
  }
}

TextureHandle DecalManager::UpdateDecalMaterials(RenderGraph& graph, int decalCount, PooledArray<Vec4>& decalParams,
                                                 int& matCount, PooledArray<Vec4>& matBaseColors,
                                                 PooledArray<float>& matAlbedoIndexes,
                                                 PooledArray<float>& matNormalIndexes,
                                                 PooledArray<float>& matMoseIndexes,
                                                 PooledArray<float>& matAffectFlags) {
  // The parameters are lent to the pass data and moved back below, with their material slots
  // filled in.
  DecalPassData data{.decalCount = decalCount, .decalParams = std::move(decalParams)};
  const TextureHandle atlas = AssignMaterials(graph, data);
  decalParams = std::move(data.decalParams);
  matCount = data.decalMatCount;
  // Without decals there is no atlas handle and nothing was rented, so the caller's material
  // arrays stay untouched.
  if (atlas.IsValid()) {
    matBaseColors = std::move(data.decalMatBaseColors);
    matAlbedoIndexes = std::move(data.decalMatAlbedoIndexes);
    matNormalIndexes = std::move(data.decalMatNormalIndexes);
    matMoseIndexes = std::move(data.decalMatMoseIndexes);
    matAffectFlags = std::move(data.decalMatAffectFlags);
  }
  return atlas;
}

TextureHandle DecalManager::AssignMaterials(RenderGraph& graph, DecalPassData& data) {
  data.decalMatCount = 0;
  if (data.decalCount == 0) return {};
  Atlas().EnsureValid();
  const TextureHandle atlas = graph.ImportTexture(Atlas().Handle());
  Rent(data.decalMatBaseColors, data.decalMatAlbedoIndexes, data.decalMatNormalIndexes, data.decalMatMoseIndexes,
       data.decalMatAffectFlags);

  std::array<int, MAX_DECAL_ON_SCREEN> materialOfSlot;
  for (Vec4& params : std::span(data.decalParams).first(data.decalCount)) {
    const int matId = m_decals.at(static_cast<size_t>(params.w)).handle->matId;
    // The search ends at decalMatCount when the material is new, which is the very slot that
    // AddMaterialSlot takes next. Material ids 7, 3, 7 give slots 0, 1, 0. Slots cannot outnumber
    // decals, so the array is large enough.
    const int slot =
        std::find(materialOfSlot.data(), materialOfSlot.data() + data.decalMatCount, matId) - materialOfSlot.data();
    if (slot == data.decalMatCount) AddMaterialSlot(graph, atlas, m_materials[matId], data);
    materialOfSlot[slot] = matId;
    params.y = static_cast<float>(slot);
  }
  return atlas;
}

void DecalManager::AddMaterialSlot(RenderGraph& graph, TextureHandle atlas, const DecalMaterialInfo& info,
                                   DecalPassData& data) {
  const auto sliceOf = [&](const Host::Ref<Host::Texture>& map) {
    return static_cast<float>(map ? Atlas().RequestTextureSlot(graph, atlas, map) : -1);
  };
  const int slot = data.decalMatCount++;
  data.decalMatBaseColors[slot] = info.baseColor;
  data.decalMatAlbedoIndexes[slot] = sliceOf(info.albedoMap);
  data.decalMatNormalIndexes[slot] = sliceOf(info.normalMap);
  data.decalMatMoseIndexes[slot] = sliceOf(info.moseMap);
  data.decalMatAffectFlags[slot] = static_cast<float>(info.affectFlags);
}

bool DecalManager::UpdateDecalDatas(SetupCommandBuffer& cmd, const DecalPassData& data) {
  const int count = data.enableDecal ? data.decalCount : 0;
  // Keyword and count are set even without decals, so that values from an earlier camera do not
  // linger. The arrays are skipped then, as the material ones may not have been rented.
  cmd.SetShaderKeyword("CLUSTER_DECAL", count > 0);
  cmd.SetGlobalInt("_DecalProjectorCount", count);
  if (count == 0) return false;

  cmd.SetGlobalVectorArray("_DecalBoundingSpheres", data.decalBoundingSpheres);
  cmd.SetGlobalMatrixArray("_DecalWorldToDecals", data.decalWorldToDecals);
  cmd.SetGlobalVectorArray("_DecalUVTillingOffsets", data.decalUVTillingOffsets);
  cmd.SetGlobalVectorArray("_DecalParams", data.decalParams);
  cmd.SetGlobalVectorArray("_DecalBaseColors", data.decalMatBaseColors);
  cmd.SetGlobalFloatArray("_DecalAlbedoIndexes", data.decalMatAlbedoIndexes);
  cmd.SetGlobalFloatArray("_DecalNormalIndexes", data.decalMatNormalIndexes);
  cmd.SetGlobalFloatArray("_DecalMoseIndexes", data.decalMatMoseIndexes);
  cmd.SetGlobalFloatArray("_DecalAffectFlags", data.decalMatAffectFlags);
  cmd.SetGlobalInt("_DecalMaterialCount", data.decalMatCount);
  cmd.SetGlobalTexture("_DecalAtlas", Atlas().Handle());
  return true;
}

}  // namespace Tessaroc::Rendering
