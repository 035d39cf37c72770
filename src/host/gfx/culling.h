#pragma once

#include <optional>
#include <span>
#include <vector>

#include "host/gfx/camera.h"
#include "host/gfx/environment.h"
#include "host/gfx/mesh_renderer.h"

namespace Host {

/// With a copy of what lists filter and sort by, so that building one reads memory in order.
struct VisibleRenderer {
  VisibleRenderer(const MeshRenderer& source, const Bounds& worldBounds, float cameraDistance);

  const MeshRenderer* renderer;
  const MaterialData* material;
  Bounds bounds;
  float distance;  ///< From the camera to the centre; along the view for an orthographic camera.
  uint32_t layerBit;
  uint32_t renderingLayerMask;
  int16_t sortingOrder;
};

struct VisibleLight {
  Light* light = nullptr;
  LightType type = LightType::Point;
  Color finalColor{0};
  Rect screenRect;       ///< As a share of the view.
  Mat4 localToWorld{1};  ///< Without scale.
  float range = 0;
  float spotAngle = 0;
  bool intersectsNearPlane = false;
  bool intersectsFarPlane = false;
};

struct VisibleProbe {
  int64_t id = 0;  ///< Of the component.
  Ref<Texture> texture;
  Bounds bounds;
  Mat4 localToWorld{1};
  float blendDistance = 0;
  int importance = 0;
  bool boxProjection = false;
};

enum class ShadowCasters { All, Dynamic, Static };

struct ShadowDrawSettings;

/// What one camera sees. The render context owns it and empties it at the next submit.
class CullingResults {
 public:
  void Cull(const CullingParameters& parameters);
  void Clear();

  const CullingParameters& Parameters() const { return m_parameters; }

  /// Those on a layer of the culling mask.
  std::span<const VisibleRenderer> Renderers() const { return m_renderers; }
  /// On any layer: directional lights first, then spot, then point. Area and baked lights are never listed.
  std::span<VisibleLight> Lights() { return m_lights; }
  std::span<const VisibleLight> Lights() const { return m_lights; }
  std::span<const VisibleProbe> Probes() const { return m_probes; }

  /// The box around all that can throw the light's shadow into view, within the shadow distance.
  std::optional<Bounds> ShadowCasterBounds(int lightIndex) const;
  /// Appends those casters.
  void FindShadowCasters(const ShadowDrawSettings& settings, std::vector<VisibleRenderer>& casters) const;

  /// For each visible light, the number that per-object lists call it by, or -1 to leave it out. At first its index.
  std::span<int> LightIndexMap();
  /// For each renderer in turn, the lights and then the probes that reach it.
  std::span<const int> LightAndProbeIndices();
  /// Where a renderer's entries start, and how many are lights and how many probes. Zeros until they were asked for.
  Vec4 IndexRangeOf(size_t renderer) const { return m_indexRanges.empty() ? Vec4(0) : m_indexRanges[renderer]; }

 private:
  void CullRenderers();
  void CullLights();
  void CullProbes();
  /// What can throw one light's shadow into view.
  struct LightCasters {
    bool known = false;
    std::optional<Bounds> bounds;
    std::vector<uint32_t> casters;  ///< Into AllCasters().
  };

  /// In view or not. Gathered at the first question about shadows, for all lights and cascades.
  std::span<const VisibleRenderer> AllCasters() const;
  /// Gathered at the first question about the light, for all its cascades.
  const LightCasters& CastersOf(int lightIndex) const;

  CullingParameters m_parameters;
  Frustum m_frustum;
  std::vector<VisibleRenderer> m_renderers;
  mutable std::vector<VisibleRenderer> m_casters;
  mutable std::vector<LightCasters> m_lightCasters;  // By light. Kept when cleared, for their memory.
  std::vector<VisibleLight> m_lights;
  std::vector<VisibleProbe> m_probes;
  std::vector<int> m_lightIndexMap;
  std::vector<int> m_indices;
  std::vector<Vec4> m_indexRanges;
};

/// Picks the casters of one light. Their passes tagged "ShadowCaster" are drawn.
struct ShadowDrawSettings {
  const CullingResults* culling = nullptr;
  int lightIndex = 0;
  ShadowCasters casters = ShadowCasters::All;
  bool useRenderingLayerMask = false;
  Vec4 cullingSphere{0};  ///< With a radius, a directional light draws only what can shadow this sphere.
};

}  // namespace Host
