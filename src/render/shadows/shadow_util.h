#pragma once

#include "host/gfx/shadow_views.h"
#include "render/data/visible_light_info.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

class RenderGraph;

namespace ShadowUtil {

inline constexpr int k_MaxCascades = 4;

/// Has a directional light look at one volume, in place of what the camera sees.
struct CustomFit {
  Host::Quat lightRotation = Host::kNoRotation;
  ShadowBoundMarker::Volume volume;
  float offset = 0;         ///< A margin.
  bool autoRotate = false;  ///< Turns the map about the light's axis to suit a box.
};

/// A spot or directional light with shadows of some strength.
bool IsValidShadowCastingLight(const VisibleLightInfo& light);
bool IsLightCastingSoftShadows(const VisibleLightInfo& light);
bool AnyLightCastingSoftShadows(const std::optional<VisibleLightInfo>& mainLight,
                                std::span<const VisibleLightInfo> additionalLights);

/// Turns a depth and a normal bias from texels into distances, for "_ShadowBias".
Host::Vec4 GetShadowBias(const VisibleLightInfo& shadowLight, Host::Vec4 bias, const Host::Mat4& lightProjectionMatrix,
                         float shadowResolution, bool softShadow);

/// From the world to the map's texture coordinates and stored depth.
Host::Mat4 GetShadowTransform(const Host::Mat4& proj, const Host::Mat4& view);

// Nothing when the host finds no view for the light, whatever the fit.
std::optional<ShadowSliceData> ExtractSpotLightMatrix(const Host::CullingResults& culling, int lightIndex);
std::optional<ShadowSliceData> ExtractDirectionalLightMatrix(const Host::CullingResults& culling, int lightIndex,
                                                             int resolution, float shadowNearPlane,
                                                             const std::optional<CustomFit>& customFit,
                                                             const Host::CascadeSplit& split = {});

/// The fit that the light asks for in its dynamic map, if any.
std::optional<CustomFit> CustomFitOf(const VisibleLightInfo& light, const Host::Bounds& casterBounds);

/// A square view from the volume's centre that holds all of it.
Host::ShadowView AdjustShadowProjection(const CustomFit& fit);

/// The turn about the view's axis that suits a box with these half-axes.
Host::Quat GetViewRotatedQuaternion(Host::Vec4 rotateExtentsX, Host::Vec4 rotateExtentsY, Host::Vec4 rotateExtentsZ,
                                    const Host::Mat4& viewMatrix);

// The plain map is cleared; the array is not.
TextureHandle CreateShadowBuffer(std::string_view name, RenderGraph& graph, int width, int height);
TextureHandle CreateShadowBuffer(std::string_view name, RenderGraph& graph, int width, int height, int slices);

}  // namespace ShadowUtil
}  // namespace Tessaroc::Rendering
