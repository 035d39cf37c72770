/*
 * Ties a projector's lifetime to the DecalManager: enabling registers it, disabling withdraws it,
 * and a change in between either refreshes the cached data or, for another material, registers it
 * anew.
 */
#include "render/decals/decal_projector.h"

#include "host/scene/fields.h"
#include "render/decals/decal_manager.h"

namespace Tessaroc::Rendering {

Host::Vec3 DecalProjector::effectiveScale() const {
  return m_scaleMode == DecalScaleMode::InheritFromHierarchy ? Owner().WorldScale() : Host::Vec3(1);
}

DecalProjector::CachedDecalData DecalProjector::GetCachedDecalData() const {
  return {UVScaleBias(), m_drawDistance, m_fadeScale, m_decalLayerMask, m_fadeFactor, m_importance};
}

void DecalProjector::Describe(Host::Fields& fields) {
  fields("m_ScaleMode", m_scaleMode)("m_Size", m_size)("m_Offset", m_offset)("m_DecalLayerMask", m_decalLayerMask);
  fields("m_DrawDistance", m_drawDistance)("m_FadeScale", m_fadeScale)("m_StartAngleFade", m_startAngleFade);
  fields("m_EndAngleFade", m_endAngleFade)("m_UVScale", m_uvScale)("m_UVBias", m_uvBias);
  fields("m_FadeFactor", m_fadeFactor)("m_AffectsTransparency", m_affectsTransparency);
  fields("m_importance", m_importance)("m_material", m_material);
}

void DecalProjector::OnEnable() {
  // Recorded as the registered material, so that OnValidate can tell a new material from other
  // changes.
  m_oldMaterial = m_material;
  m_handle = DecalManager::Instance().AddDecal(*this);
}

void DecalProjector::OnDisable() { DecalManager::Instance().RemoveDecal(std::exchange(m_handle, nullptr).get()); }

void DecalProjector::OnValidate() {
  if (!m_handle) return;
  DecalManager& manager = DecalManager::Instance();
  if (m_material == m_oldMaterial) return manager.UpdateCachedData(*m_handle, *this);

  manager.RemoveDecal(m_handle.get());
  // Without a material the removed handle stays in m_handle; being non-null, it lets a later
  // material get past the check at the top and register again.
  if (m_material) m_handle = manager.AddDecal(*this);
  m_oldMaterial = m_material;
  OnMaterialChange();
}

}  // namespace Tessaroc::Rendering
