/*
 * Gives a light its static shadow map and tracks which slices of it are out of date. A caller
 * requires the map, redraws when told that it needs an update, then marks each slice as updated;
 * until that mark, a slice keeps reporting itself as stale, and in EveryFrame mode the mark makes
 * no difference. The update mode decides whether requests count at all. Markers supply the volumes
 * that a shadow map can be fitted to.
 */
#include "render/data/light_data.h"

#include "host/scene/fields.h"

namespace Tessaroc::Rendering {

using Mode = StaticShadowUpdateMode;

namespace {

int CheckedSlice(int slice) {
  if (slice < 0 || slice >= ShadowUtil::k_StaticShadowmapMaxCascades)
    throw ArgumentOutOfRangeError("a static slice is 0 to 3");
  return slice;
}

}  // namespace

ShadowBoundMarker::Volume ShadowBoundMarker::GetBounds() const {
  const Host::Vec3 scale = Owner().WorldScale();
  // A cube inside a sphere has the diameter divided by the square root of 3 as its side. With
  // scale.x = 2 the side is about 1.155 and the half size 0.577, which puts the corners at
  // distance 1, the radius. The y and z scales play no part for a sphere.
  const Host::Vec3 size = type == BoundType::Sphere ? Host::Vec3(scale.x / 1.73205f) : scale;
  return {{Owner().Position(), size * 0.5f}, type == BoundType::Box ? Owner().Rotation() : Host::kNoRotation, type};
}

void ShadowBoundMarker::Describe(Host::Fields& fields) { fields("type", type)("boundColor", boundColor); }

KeshAdditionalLightData::StaticShadowmap KeshAdditionalLightData::RequireStaticShadowmap(int resolution, int slices) {
  if (!m_staticShadowmap || m_staticShadowmap->Width() != resolution || m_staticShadowmap->Spec().slices != slices) {
    // A new texture holds none of the old slices, so their flags must be cleared before the loop
    // below reads them. The map in the result is a reference, good only until the map is remade or
    // released.
    RequestStaticShadowmapUpdate();
    const Host::TextureSpec spec{.width = resolution,
                                 .height = resolution,
                                 .slices = slices,
                                 .dimension = Host::TextureDimension::Tex2DArray,
                                 .format = Host::PixelFormat::None,
                                 .depthBits = 16,
                                 .shadowMap = true};
    m_staticShadowmap = std::make_unique<Host::Texture>(spec, Owner().Name() + " Static Shadowmap");
  }
  bool needsUpdate = StaticShadowUpdateMode == Mode::EveryFrame;
  // The bound keeps the index within what CheckedSlice accepts. One stale slice is enough to
  // report the whole map.
  for (int i = 0; i < std::min(slices, ShadowUtil::k_StaticShadowmapMaxCascades); ++i) {
    needsUpdate |= IsStaticShadowmapSliceNeedUpdate(i);
  }
  return {*m_staticShadowmap, needsUpdate};
}

void KeshAdditionalLightData::RequestStaticShadowmapUpdate() {
  // False means still to be drawn, so value-initializing the array makes every slice stale.
  if (StaticShadowUpdateMode != Mode::OnBaked) m_statiShadowmapUpdateds = {};
}

void KeshAdditionalLightData::RequestStaticShadowmapUpdate(int slice) {
  if (StaticShadowUpdateMode != Mode::OnBaked) m_statiShadowmapUpdateds[CheckedSlice(slice)] = false;
}

bool KeshAdditionalLightData::IsStaticShadowmapSliceNeedUpdate(int slice) const {
  if (StaticShadowUpdateMode == Mode::OnBaked) return false;
  return StaticShadowUpdateMode == Mode::EveryFrame || !m_statiShadowmapUpdateds[CheckedSlice(slice)];
}

void KeshAdditionalLightData::MarkStaticShadowmapSliceUpdated(int slice) {
  m_statiShadowmapUpdateds[CheckedSlice(slice)] = true;
}

void KeshAdditionalLightData::CacheStaticShadowmapPassData(std::span<const ShadowUtil::ShadowSliceData> cascadeSlices,
                                                           float shadowDistance, int cascadesCount) {
  // The negative test is needed on its own: with -1 and an empty span the maximum is 0, which
  // would pass. Both tests come before the first write, so a throw leaves the cache as it was.
  if (cascadesCount < 0 ||
      std::max<int64_t>(cascadesCount, cascadeSlices.size()) > ShadowUtil::k_StaticShadowmapMaxCascades) {
    throw ArgumentOutOfRangeError("a static shadow map has up to 4 slices");
  }
  // Overwrites only as many entries as the span has: 2 slices after 4 leave entries 2 and 3 from
  // before.
  std::ranges::copy(cascadeSlices, m_cachedCascadeSlices.begin());
  m_cachedShadowDistance = shadowDistance;
  m_cachedCascadesCount = cascadesCount;
}

void KeshAdditionalLightData::Describe(Host::Fields& fields) {
  fields("m_UsePipelineSettings", usePipelineSettings)("m_ShadowProjection", shadowProjection);
  fields("m_FitBoundOffset", fitBoundOffset)("m_CustomShadowBounds", customShadowBounds);
  fields("m_StaticShadowEnabled", StaticShadowEnabled)("m_StaticShadowUpdateMode", StaticShadowUpdateMode);
  fields("m_StaticShadowProjection", StaticShadowProjection)("m_StaticFitBoundOffsets", StaticFitBoundOffsets);
  fields("m_StaticCustomShadowBounds", StaticCustomShadowBounds)("m_AutoRotateShadowMap", AutoRotateShadowMap);
  fields("m_AutoRotateStaticShadowMap", AutoRotateStaticShadowMap)("m_LightLayerMask", lightLayerMask);
  fields("m_CustomShadowLayers", customShadowLayers)("m_ShadowLayerMask", shadowLayerMask);
  fields("correctRange", CorrectRange);
}

void KeshAdditionalLightData::OnEnable() {
  if (StaticShadowUpdateMode == Mode::OnEnable) RequestStaticShadowmapUpdate();
}

KeshAdditionalLightData& LightExtensions::GetKeshAdditionalLightData(Host::Light& light) {
  const auto data = light.Owner().GetComponent<KeshAdditionalLightData>();
  return data ? *data : *light.Owner().AddComponent<KeshAdditionalLightData>();
}

}  // namespace Tessaroc::Rendering
