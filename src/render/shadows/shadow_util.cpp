/*
 * Decides which lights cast shadows, and derives the matrices, biases and textures their maps are
 * drawn with. The Extract functions ask the host for a view; a directional light may then swap it
 * for one fitted to a box, and both routes end in Publish, which derives the sampling matrix from
 * the same pair. CustomFitOf supplies the arguments for such a fit. Nothing here keeps state
 * between calls.
 */
#include "render/shadows/shadow_util.h"

#include "host/system/console.h"
#include "render/graph/render_graph.h"
#include "render/passes/nearly_zero.h"

namespace Tessaroc::Rendering::ShadowUtil {

using Host::LightType;
using Host::Mat4;
using Host::Quat;
using Host::Vec3;
using BoundType = ShadowBoundMarker::BoundType;
using Host::Vec4;

namespace {

// An extent in world units, which GetShadowBias divides by the resolution to get a texel. An
// orthographic projection holds 2 / width in [0][0], so 0.1 there means 20 units. Other light
// types warn and yield 0, which makes their bias 0 too.
float FrustumSize(const VisibleLightInfo& light, const Mat4& projection) {
  if (light.lightType == LightType::Spot) return std::tan(HalfAngle(light.spotAngle)) * light.range;
  if (light.lightType == LightType::Directional) return 2 / projection[0][0];
  Host::Console::Warning("Only spot and directional shadow casters are supported in this pipeline");
  return 0;
}

// Writes all three outputs together, so the sampling matrix cannot drift from the view and
// projection used for drawing.
void Publish(const Mat4& view, const Mat4& projection, Mat4& shadowMatrix, Mat4& viewMatrix, Mat4& projMatrix) {
  viewMatrix = view;
  projMatrix = projection;
  shadowMatrix = GetShadowTransform(projection, view);
}

TextureDesc ShadowBufferDesc(std::string_view name, int width, int height) {
  TextureDesc desc(width, height);
  desc.name = name;
  desc.depthBufferBits = 16;
  desc.filterMode = Host::FilterMode::Bilinear;
  // Lookups beyond the border read the edge texel instead of wrapping round to the opposite side.
  desc.wrapMode = Host::WrapMode::Clamp;
  desc.isShadowMap = true;
  desc.fastMemoryDesc = {true, FastMemoryDesc::kSpillTop, 1};
  return desc;
}

}  // namespace

// A strength close to zero counts as no shadow, so such a light costs no map.
bool IsValidShadowCastingLight(const VisibleLightInfo& light) {
  return (light.lightType == LightType::Spot || light.lightType == LightType::Directional) &&
         light.shadows != Host::LightShadows::None && !IsNearlyZero(light.shadowStrength);
}

bool IsLightCastingSoftShadows(const VisibleLightInfo& light) {
  return IsValidShadowCastingLight(light) && light.shadows == Host::LightShadows::Soft;
}

bool AnyLightCastingSoftShadows(const std::optional<VisibleLightInfo>& mainLight,
                                std::span<const VisibleLightInfo> additionalLights) {
  return (mainLight && IsLightCastingSoftShadows(*mainLight)) ||
         std::ranges::any_of(additionalLights, IsLightCastingSoftShadows);
}

Vec4 GetShadowBias(const VisibleLightInfo& shadowLight, Vec4 bias, const Mat4& lightProjectionMatrix,
                   float shadowResolution, bool softShadow) {
  // With a width of 20 units and a resolution of 1000, a texel is 0.02 units. A bias of 1 then
  // becomes -0.02, or -0.03 with soft shadows.
  const float texel = FrustumSize(shadowLight, lightProjectionMatrix) / shadowResolution;
  return {-Host::Vec2(bias) * texel * (softShadow ? 1.5f : 1.f), 0, 0};
}

Mat4 GetShadowTransform(const Mat4& proj, const Mat4& view) {
  // Scaling by 0.5 and shifting by 0.5 takes clip coordinates from -1..1 to 0..1. With reversed
  // depth the negative scale also flips z, so -1 becomes 1 and 1 becomes 0, matching what the map
  // stores.
  const float depthScale = Host::Graphics::Caps().reversedDepth ? -0.5f : 0.5f;
  return Host::ComposeMatrix(Vec3(0.5f), Host::kNoRotation, {0.5f, 0.5f, depthScale}) * (proj * view);
}

bool ExtractSpotLightMatrix(const Host::CullingResults& culling, int lightIndex, Mat4& shadowMatrix, Mat4& viewMatrix,
                            Mat4& projMatrix) {
  const auto view = Host::SpotShadowView(culling, lightIndex);
  if (view) Publish(view->view, view->projection, shadowMatrix, viewMatrix, projMatrix);
  return view.has_value();
}

bool ExtractDirectionalLightMatrix(const Host::CullingResults& culling, int lightIndex, int resolution,
                                   float shadowNearPlane, Mat4& shadowMatrix, Mat4& viewMatrix, Mat4& projMatrix,
                                   bool customFit, Quat rot, const Host::Bounds& bounds, Quat boundsRot, BoundType type,
                                   float offset, bool autoRotateShadowmap) {
  // A single cascade takes the entire split ratio, and its covering sphere is dropped because this
  // overload has no output for it.
  Vec4 cascadeSplitDistance;
  return ExtractDirectionalLightMatrix(culling, lightIndex, 0, 1, Vec3(1, 0, 0), resolution, shadowNearPlane,
                                       shadowMatrix, viewMatrix, projMatrix, cascadeSplitDistance, customFit, rot,
                                       bounds, boundsRot, type, offset, autoRotateShadowmap);
}

bool ExtractDirectionalLightMatrix(const Host::CullingResults& culling, int lightIndex, int splitIndex, int splitCount,
                                   Vec3 splitRatio, int resolution, float shadowNearPlane, Mat4& shadowMatrix,
                                   Mat4& viewMatrix, Mat4& projMatrix, Vec4& cascadeSplitDistance, bool customFit,
                                   Quat rot, const Host::Bounds& bounds, Quat boundsRot, BoundType type, float offset,
                                   bool autoRotateShadowmap) {
  // The host is asked even when a custom fit will replace its matrices, because a missing view is
  // what makes the call fail.
  const auto view = Host::DirectionalShadowView(culling, lightIndex, {splitIndex, splitCount, splitRatio}, resolution,
                                                shadowNearPlane);
  if (!view) return false;
  if (!customFit) {
    Publish(view->view, view->projection, shadowMatrix, viewMatrix, projMatrix);
    cascadeSplitDistance = view->cullingSphere;
    return true;
  }
  // The fit depends on neither the split nor the resolution, so cascades given the same bounds get
  // the same view.
  const auto [fitView, fitProjection] =
      AdjustShadowProjection(rot, bounds, boundsRot, type, offset, autoRotateShadowmap);
  Publish(fitView, fitProjection, shadowMatrix, viewMatrix, projMatrix);
  // The box's half-diagonal is the radius that reaches its corners, however the box is turned:
  // extents of (3, 4, 12) give 13.
  cascadeSplitDistance = Vec4(bounds.center, glm::length(bounds.extents));
  return true;
}

std::optional<CustomFit> CustomFitOf(const VisibleLightInfo& light, const Host::Bounds& casterBounds) {
  // Starts out fitted to the casters' box. Only CustomBoundFit swaps in the light's own volume,
  // and projections other than these two get no fit.
  CustomFit fit{light.rotation, {casterBounds}, light.fitBoundOffset, light.autoRotateShadowMap};
  if (light.shadowProjection == ShadowProjection::CloseFit) return fit;
  if (light.shadowProjection != ShadowProjection::CustomBoundFit) return std::nullopt;
  fit.volume = {light.customShadowBounds, light.customShadowBoundsRot, light.customShadowBoundsType};
  return fit;
}

TextureHandle CreateShadowBuffer(std::string_view name, RenderGraph& graph, int width, int height) {
  TextureDesc desc = ShadowBufferDesc(name, width, height);
  desc.clearBuffer = true;
  return graph.CreateTexture(desc);
}

TextureHandle CreateShadowBuffer(std::string_view name, RenderGraph& graph, int width, int height, int slices) {
  TextureDesc desc = ShadowBufferDesc(name, width, height);
  // The array needs no clear of its own: AddShadowSlicePass clears each slice it draws, and slices
  // that are not redrawn must keep their depth.
  desc.slices = slices;
  desc.dimension = Host::TextureDimension::Tex2DArray;
  return graph.CreateTexture(desc);
}

}  // namespace Tessaroc::Rendering::ShadowUtil
