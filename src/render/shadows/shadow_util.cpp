#include "render/shadows/shadow_util.h"

#include "host/system/console.h"
#include "render/graph/render_graph.h"
#include "render/passes/nearly_zero.h"

namespace Tessaroc::Rendering::ShadowUtil {

using Host::LightType;
using Host::Mat4;
using Host::Vec3;
using Host::Vec4;

namespace {

float FrustumSize(const VisibleLightInfo& light, const Mat4& projection) {
  if (light.lightType == LightType::Spot) return std::tan(HalfAngle(light.spotAngle)) * light.range;
  if (light.lightType == LightType::Directional) return 2 / projection[0][0];
  Host::Console::Warning("Only spot and directional shadow casters are supported in this pipeline");
  return 0;
}

ShadowSliceData SliceOf(const Host::ShadowView& view) {
  return {view.view, view.projection, GetShadowTransform(view.projection, view.view), view.cullingSphere};
}

TextureDesc ShadowBufferDesc(std::string_view name, int width, int height) {
  TextureDesc desc(width, height);
  desc.name = name;
  desc.depthBufferBits = 16;
  desc.filterMode = Host::FilterMode::Bilinear;
  desc.wrapMode = Host::WrapMode::Clamp;
  desc.isShadowMap = true;
  desc.fastMemoryDesc = {true, FastMemoryDesc::kSpillTop, 1};
  return desc;
}

}  // namespace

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
  const float texel = FrustumSize(shadowLight, lightProjectionMatrix) / shadowResolution;
  return {-Host::Vec2(bias) * texel * (softShadow ? 1.5f : 1.f), 0, 0};
}

Mat4 GetShadowTransform(const Mat4& proj, const Mat4& view) {
  const float depthScale = Host::Graphics::Caps().reversedDepth ? -0.5f : 0.5f;
  return Host::ComposeMatrix(Vec3(0.5f), Host::kNoRotation, {0.5f, 0.5f, depthScale}) * (proj * view);
}

std::optional<ShadowSliceData> ExtractSpotLightMatrix(const Host::CullingResults& culling, int lightIndex) {
  const auto view = Host::SpotShadowView(culling, lightIndex);
  return view ? std::optional(SliceOf(*view)) : std::nullopt;
}

std::optional<ShadowSliceData> ExtractDirectionalLightMatrix(const Host::CullingResults& culling, int lightIndex,
                                                             int resolution, float shadowNearPlane,
                                                             const std::optional<CustomFit>& customFit,
                                                             const Host::CascadeSplit& split) {
  const auto view = Host::DirectionalShadowView(culling, lightIndex, split, resolution, shadowNearPlane);
  if (!view) return std::nullopt;
  return SliceOf(customFit ? AdjustShadowProjection(*customFit) : *view);
}

std::optional<CustomFit> CustomFitOf(const VisibleLightInfo& light, const Host::Bounds& casterBounds) {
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
  desc.slices = slices;
  desc.dimension = Host::TextureDimension::Tex2DArray;
  return graph.CreateTexture(desc);
}

}  // namespace Tessaroc::Rendering::ShadowUtil
