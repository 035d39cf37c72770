/*
 * Holds the settings of one decal and passes their changes on to the DecalManager. The setters
 * other than SetDecalLayerMask go through Set, which stores the value, clamped where it has a
 * range, and calls OnValidate. That does nothing until OnEnable has obtained a handle, so earlier
 * changes are simply picked up at registration.
 */
#pragma once

#include <algorithm>
#include <memory>

#include "base/event.h"
#include "host/gfx/material.h"
#include "host/scene/component.h"
#include "render/data/render_importance.h"

namespace Tessaroc::Rendering {

struct DecalHandle;

BOOST_DEFINE_ENUM_CLASS(DecalScaleMode, ScaleInvariant, InheritFromHierarchy)

/// Bits.
enum class DecalLayerEnum : uint32_t {
  Nothing = 0,
  DecalLayerDefault = 1,
  DecalLayer1 = 2,
  DecalLayer2 = 4,
  DecalLayer3 = 8,
  DecalLayer4 = 16,
  DecalLayer5 = 32,
  DecalLayer6 = 64,
  DecalLayer7 = 128,
  // The eight layer bits together: 1 up to 128 add up to 255.
  Everything = 255,
};

/// Projects a material along its object's +Z onto whatever lies in a box. It registers when it is enabled with a
/// material: one that gets its first material later shows from its next enabling.
class DecalProjector final : public Host::Component {
 public:
  // A snapshot, which the manager stores beside the handle. Position, rotation, scale, size and
  // offset are not in it: they belong to DecalPose.
  struct CachedDecalData {
    Host::Vec4 uvScaleBias;
    float drawDistance;
    float fadeScale;
    DecalLayerEnum decalLayerMask;
    float fadeFactor;
    RenderImportance importance;
  };

  // Raised by OnValidate after the registration has changed, also when the material became null,
  // but not while there is no handle.
  Event<void()> OnMaterialChange;

  DecalScaleMode scaleMode() const { return m_scaleMode; }
  Host::Vec3 size() const { return m_size; }
  Host::Vec3 pivot() const { return m_offset; }
  DecalLayerEnum decalLayerMask() const { return m_decalLayerMask; }
  float drawDistance() const { return m_drawDistance; }
  /// The share of the draw distance at which it starts to fade.
  float fadeScale() const { return m_fadeScale; }
  float fadeFactor() const { return m_fadeFactor; }
  Host::Vec2 uvScale() const { return m_uvScale; }
  Host::Vec2 uvBias() const { return m_uvBias; }
  RenderImportance Importance() const { return m_importance; }
  const Host::Ref<Host::Material>& material() const { return m_material; }
  // These three are stored only.
  float startAngleFade() const { return m_startAngleFade; }
  float endAngleFade() const { return m_endAngleFade; }
  bool affectsTransparency() const { return m_affectsTransparency; }

  void SetScaleMode(DecalScaleMode mode) { Set(m_scaleMode, mode); }
  void SetSize(Host::Vec3 value) { Set(m_size, value); }
  void SetPivot(Host::Vec3 value) { Set(m_offset, value); }
  /// Takes effect with the next change of anything else.
  void SetDecalLayerMask(DecalLayerEnum mask) { m_decalLayerMask = mask; }
  void SetDrawDistance(float distance) { Set(m_drawDistance, std::max(0.f, distance)); }
  void SetFadeScale(float scale) { Set(m_fadeScale, std::clamp(scale, 0.f, 1.f)); }
  void SetFadeFactor(float factor) { Set(m_fadeFactor, std::clamp(factor, 0.f, 1.f)); }
  void SetUvScale(Host::Vec2 scale) { Set(m_uvScale, scale); }
  void SetUvBias(Host::Vec2 bias) { Set(m_uvBias, bias); }
  void SetImportance(RenderImportance importance) { Set(m_importance, importance); }
  void SetMaterial(const Host::Ref<Host::Material>& value) { Set(m_material, value); }
  void SetStartAngleFade(float degrees) { Set(m_startAngleFade, std::clamp(degrees, 0.f, 180.f)); }
  // The start angle wins over a smaller value: with a start of 90, an argument of 45 stores 90.
  void SetEndAngleFade(float degrees) { Set(m_endAngleFade, std::min(std::max(degrees, m_startAngleFade), 180.f)); }
  void SetAffectsTransparency(bool affects) { Set(m_affectsTransparency, affects); }

  // Scale in x and y, bias in z and w.
  Host::Vec4 UVScaleBias() const { return {m_uvScale, m_uvBias}; }
  Host::Vec3 effectiveScale() const;
  CachedDecalData GetCachedDecalData() const;

  void Describe(Host::Fields& fields) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnValidate() override;

  // The field is written first because OnValidate reads the new state from the projector itself.
  // Equal values are not filtered out, so they cause a refresh too.
  template <class T>
  void Set(T& field, const T& value) {
    field = value;
    OnValidate();
  }

  DecalScaleMode m_scaleMode = DecalScaleMode::ScaleInvariant;
  Host::Vec3 m_size{1};
  Host::Vec3 m_offset{0};
  DecalLayerEnum m_decalLayerMask = DecalLayerEnum::DecalLayerDefault;
  float m_drawDistance = 1000;
  float m_fadeScale = 0.9f;
  float m_startAngleFade = 180;
  float m_endAngleFade = 180;
  Host::Vec2 m_uvScale{1};
  Host::Vec2 m_uvBias{0};
  float m_fadeFactor = 1;
  bool m_affectsTransparency = false;
  RenderImportance m_importance = RenderImportance::Default;
  Host::Ref<Host::Material> m_material;
  // Set has already overwritten m_material when OnValidate runs, so the previous one is kept here
  // for comparison.
  Host::Ref<Host::Material> m_oldMaterial;
  // Null until a registration succeeds, and again after OnDisable. Shared with the manager's own
  // entry.
  std::shared_ptr<DecalHandle> m_handle;
};

}  // namespace Tessaroc::Rendering
