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

// False when the host finds no view for the light, whatever the fit; the out parameters are then left as they were.
bool ExtractSpotLightMatrix(const Host::CullingResults& culling, int lightIndex, Host::Mat4& shadowMatrix,
                            Host::Mat4& viewMatrix, Host::Mat4& projMatrix);
/// One map for the whole shadow distance. With `customFit` the view looks at the bounds instead.
bool ExtractDirectionalLightMatrix(const Host::CullingResults& culling, int lightIndex, int resolution,
                                   float shadowNearPlane, Host::Mat4& shadowMatrix, Host::Mat4& viewMatrix,
                                   Host::Mat4& projMatrix, bool customFit, Host::Quat rot, const Host::Bounds& bounds,
                                   Host::Quat boundsRot, ShadowBoundMarker::BoundType type, float offset,
                                   bool autoRotateShadowmap);
/// Cascade `splitIndex` of `splitCount`. `cascadeSplitDistance` is the sphere that the cascade covers.
bool ExtractDirectionalLightMatrix(const Host::CullingResults& culling, int lightIndex, int splitIndex, int splitCount,
                                   Host::Vec3 splitRatio, int resolution, float shadowNearPlane,
                                   Host::Mat4& shadowMatrix, Host::Mat4& viewMatrix, Host::Mat4& projMatrix,
                                   Host::Vec4& cascadeSplitDistance, bool customFit, Host::Quat rot,
                                   const Host::Bounds& bounds, Host::Quat boundsRot, ShadowBoundMarker::BoundType type,
                                   float offset, bool autoRotateShadowmap);

/// The fit that the light asks for in its dynamic map, if any.
std::optional<CustomFit> CustomFitOf(const VisibleLightInfo& light, const Host::Bounds& casterBounds);

/// A square view from the bounds' centre that holds all of them: (view, projection).
std::pair<Host::Mat4, Host::Mat4> AdjustShadowProjection(Host::Quat rot, const Host::Bounds& bounds,
                                                         Host::Quat boundsRot, ShadowBoundMarker::BoundType boundsType,
                                                         float offset, bool autoRotateShadowMap);

/// The turn about the view's axis that suits a box with these half-axes.
Host::Quat GetViewRotatedQuaternion(Host::Vec4 rotateExtentsX, Host::Vec4 rotateExtentsY, Host::Vec4 rotateExtentsZ,
                                    const Host::Mat4& viewMatrix);

// The plain map is cleared; the array is not.
TextureHandle CreateShadowBuffer(std::string_view name, RenderGraph& graph, int width, int height);
TextureHandle CreateShadowBuffer(std::string_view name, RenderGraph& graph, int width, int height, int slices);

}  // namespace ShadowUtil
}  // namespace Tessaroc::Rendering
