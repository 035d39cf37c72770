/*
 * Draws the shadows of the additional lights into one texture array and publishes the matrices and
 * parameters for sampling it. Add() first narrows the lights down to a scratch list of those that
 * need a slice, then records one drawing pass for each entry, and last a setup pass that reads the
 * map. An entry's place in that list is its slice index, so the drawing loop and AddPostSetup()
 * must walk the list in the same order. The list is shared between calls and refilled by each.
 */
#include "render/shadows/additional_lights_shadow_pass.h"

#include "base/format.h"
#include "render/graph/render_graph.h"
#include "render/lights/common_light_environment.h"
#include "render/lights/light_util.h"
#include "render/shadows/main_light_shadow_passes.h"
#include "render/shadows/shadow_slices.h"

namespace Tessaroc::Rendering::AdditionalLightsShadowPass {

using Host::Mat4;
using Host::Vec4;

namespace {

constexpr ShadowmapNames kNames{"_AdditionalLightsShadowmapTextureArray", "_AdditionalShadowOffset0",
                                "_AdditionalShadowOffset1", "_AdditionalShadowmapSize"};
// The last component marks the light as unshadowed: -1 here, 0 for a light that has a slice.
constexpr Vec4 kNotShadowed(0, 0, 0, -1);

struct ShadowedLight {
  // Not the slice index: when lights 0 and 2 of three are shadowed, their positions are 0 and 2
  // but their slices 0 and 1.
  size_t position;  // Among the additional lights.
  ShadowUtil::ShadowSliceData slice;
};

/// Kept so that a steady frame allocates nothing.
struct Scratch {
  std::string_view PassName(size_t slice) {
    while (passNames.size() <= slice) passNames.push_back(Format("Light {0}", passNames.size()));
    return passNames[slice];
  }

  std::vector<ShadowedLight> shadowed;
  std::vector<std::string> passNames;
};

struct AdditionalLightsShadowPostSetupPassData {
  ShadowmapTarget target;
  std::vector<Mat4> worldToShadows;
  std::vector<Vec4> shadowParams;
};

// Empty when the light has no casters to draw or the host finds no view for it; such a light takes
// up no slice.
std::optional<ShadowUtil::ShadowSliceData> SliceOf(const Host::CullingResults& culling, const VisibleLightInfo& light,
                                                   int resolution) {
  const std::optional<Host::Bounds> casterBounds = DirectionalStandardShadowPass::NeedShadow(culling, light);
  if (!casterBounds) return std::nullopt;
  ShadowUtil::ShadowSliceData slice;
  // A spot light's view needs neither the caster bounds nor the resolution; those serve the
  // directional case below.
  if (light.lightType == Host::LightType::Spot) {
    const bool found = ShadowUtil::ExtractSpotLightMatrix(culling, light.index, slice.shadowMatrix, slice.viewMatrix,
                                                          slice.projMatrix);
    return found ? std::optional(slice) : std::nullopt;
  }
  const std::optional<ShadowUtil::CustomFit> fit = ShadowUtil::CustomFitOf(light, *casterBounds);
  // Without a fit the default one merely fills the arguments, and fit.has_value() tells the two
  // cases apart. The reference keeps the temporary alive until the function returns.
  const ShadowUtil::CustomFit& each = fit ? *fit : ShadowUtil::CustomFit{};
  const bool found = ShadowUtil::ExtractDirectionalLightMatrix(
      culling, light.index, resolution, light.shadowNearPlane, slice.shadowMatrix, slice.viewMatrix, slice.projMatrix,
      fit.has_value(), each.lightRotation, each.volume.bounds, each.volume.rotation, each.volume.type, each.offset,
      each.autoRotate);
  return found ? std::optional(slice) : std::nullopt;
}

bool NeedShadow(const Host::CullingResults& culling, std::span<const VisibleLightInfo> lights, int resolution,
                std::vector<ShadowedLight>& shadowed) {
  shadowed.clear();
  // Tested after the clearing, so that no entries of an earlier call are left behind, and before
  // the work on each light.
  if (!Host::Graphics::Caps().textureArrays) return false;
  for (size_t i = 0; i < lights.size(); ++i) {
    // Its casters are not narrowed down to a sphere.
    if (const auto slice = SliceOf(culling, lights[i], resolution))
      shadowed.emplace_back(i, *slice).slice.distance = {};
  }
  return !shadowed.empty();
}

void AddPostSetup(RenderGraph& graph, const ShadowmapTarget& target, std::span<const VisibleLightInfo> lights,
                  std::span<const ShadowedLight> shadowed) {
  auto builder = graph.AddSetupPass<AdditionalLightsShadowPostSetupPassData>("Additional Lights Shadow Post Setup");
  AdditionalLightsShadowPostSetupPassData& data = builder.Data();
  data.target = target;
  // The arrays are sized by the limit and not by this camera's number of lights, so cameras with
  // different numbers publish arrays of equal length.
  const auto limit = static_cast<size_t>(LightUtil::MaxVisibleAdditionalLights());
  // Entries beyond this camera's lights keep what an earlier user of the record left there.
  if (data.worldToShadows.size() != limit) {
    data.worldToShadows.assign(limit, Mat4(0));
    data.shadowParams.assign(limit, Vec4(0));
  }
  // Needs lights.size() to be no more than the limit, or the fill would run past the end; Add()
  // passes the lights through WithinLimit() for this. Each light starts out unshadowed, and the
  // loop below overwrites those with a slice.
  std::fill_n(data.worldToShadows.begin(), lights.size(), Mat4(1));
  std::fill_n(data.shadowParams.begin(), lights.size(), kNotShadowed);
  // The counter follows the order of the list. With lights 0 and 2 shadowed, light 2 gets slice 1
  // in its third component, while light 1 keeps kNotShadowed.
  for (int slice = 0; const ShadowedLight& light : shadowed) {
    data.worldToShadows[light.position] = light.slice.shadowMatrix;
    data.shadowParams[light.position] = {lights[light.position].shadowStrength, target.softShadows ? 1 : 0, slice++, 0};
  }
  // Ties this pass to the map that the slice passes draw.
  builder.ReadTexture(target.map);
  // Captures nothing: by the time it runs, the scratch list may hold another camera's lights, so
  // all it needs has been copied into the pass data.
  builder.SetSetupFunc([](AdditionalLightsShadowPostSetupPassData& published, SetupGraphContext& context) {
    context.cmd.SetGlobalMatrixArray("_AdditionalLightsWorldToShadow", published.worldToShadows);
    context.cmd.SetGlobalVectorArray("_AdditionalShadowParams", published.shadowParams);
    kNames.Publish(context.cmd, published.target);
  });
}

}  // namespace

TextureHandle Add(RenderGraph& graph, const Host::CullingResults& culling,
                  std::span<const VisibleLightInfo> additionalLights, int resolution, Host::ShadowCasters casters,
                  bool softShadows) {
  Scratch& scratch = Global<Scratch>();
  const std::span<const VisibleLightInfo> lights = CommonLightEnvironment::WithinLimit(additionalLights);
  // Leaves before a buffer or a pass exists, so an unshadowed camera adds nothing to the graph.
  if (!NeedShadow(culling, lights, resolution, scratch.shadowed)) return {};

  const RenderGraphProfilingScope scope(graph, "Additional Lights Shadow");
  const int count = static_cast<int>(scratch.shadowed.size());
  const ShadowmapTarget target{
      ShadowUtil::CreateShadowBuffer("Additional Shadowmap", graph, resolution, resolution, count), resolution, casters,
      softShadows};
  for (int i = 0; i < count; ++i) {
    const ShadowedLight& light = scratch.shadowed[i];
    // The light is looked up by its position, while i is the slice it is drawn to.
    AddShadowSlicePass(scratch.PassName(i), graph, culling, lights[light.position], target, i, light.slice);
  }
  AddPostSetup(graph, target, lights, scratch.shadowed);
  return target.map;
}

}  // namespace Tessaroc::Rendering::AdditionalLightsShadowPass
