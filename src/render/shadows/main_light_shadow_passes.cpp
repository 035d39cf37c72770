/*
 * Draws the cascades of the main light into a texture array and publishes the values for sampling
 * them. The dynamic map is drawn on every call, while the static one is kept with the light's data
 * and redrawn slice by slice when due. Both check for casters, compute the slices, record a pass
 * for each slice to draw and end with a setup pass that runs Publish(), told apart by a table of
 * names. The static path publishes from the light's cache, so that has to be filled before
 * PostSetup().
 */
#include "render/shadows/main_light_shadow_passes.h"

#include "base/format.h"
#include "render/graph/render_graph.h"
#include "render/shadows/shadow_slices.h"

namespace Tessaroc::Rendering {

using Host::Mat4;
using Host::Vec4;
using ShadowUtil::CustomFit;
using ShadowUtil::k_MaxCascades;

namespace {

using Slices = std::array<ShadowUtil::ShadowSliceData, k_MaxCascades>;

/// What tells the dynamic map from the static one.
struct CascadeNames {
  std::array<std::string_view, k_MaxCascades> slicePasses;
  std::string_view setupPass;
  ShadowmapNames map;
  Host::PropertyId worldToShadow;
  Host::PropertyId parameters;
  std::array<Host::PropertyId, k_MaxCascades> spheres;
  Host::PropertyId radii;
  // Whether the split spheres are published for a single cascade too.
  bool spheresOfOneCascade;
};

// Filled by position, so the entries have to keep the order of the struct's members.
constexpr CascadeNames kDynamic{
    {"Cascade 0", "Cascade 1", "Cascade 2", "Cascade 3"},
    "Directional Standard Shadow Post Setup",
    {"_MainLightShadowmapTextureArray", "_MainLightShadowOffset0", "_MainLightShadowOffset1",
     "_MainLightShadowmapSize"},
    "_MainLightWorldToShadow",
    "_MainLightShadowParams",
    {"_CascadeShadowSplitSpheres0", "_CascadeShadowSplitSpheres1", "_CascadeShadowSplitSpheres2",
     "_CascadeShadowSplitSpheres3"},
    "_CascadeShadowSplitSphereRadii",
    false,
};

constexpr CascadeNames kStatic{
    {"Static Cascade 0", "Static Cascade 1", "Static Cascade 2", "Static Cascade 3"},
    "Static MainLight Shadow Post Setup",
    {"_MainLightStaticShadowmapTextureArray", "_MainLightStaticShadowOffset0", "_MainLightStaticShadowOffset1",
     "_MainLightStaticShadowmapSize"},
    "_StaticMainLightWorldToShadow",
    "_MainLightStaticShadowParams",
    {"_StaticCascadeShadowSplitSpheres0", "_StaticCascadeShadowSplitSpheres1", "_StaticCascadeShadowSplitSpheres2",
     "_StaticCascadeShadowSplitSpheres3"},
    "_StaticCascadeShadowSplitSphereRadii",
    true,
};

struct MainLightShadowPostSetupPassData {
  // A pointer suffices because the tables passed here, kDynamic and kStatic, live as long as the
  // program.
  const CascadeNames* names;
  ShadowmapTarget target;
  int cascadesCount;
  float shadowDistance;  // Squared.
  float shadowStrength;
  Slices cascadeSlices;
};

void Publish(MainLightShadowPostSetupPassData& data, SetupGraphContext& context) {
  const CascadeNames& names = *data.names;
  // The extra matrix serves what lies in no cascade.
  Mat4 noShadow(0);
  noShadow[2][2] = Host::Graphics::Caps().reversedDepth ? 1 : 0;
  std::array<Mat4, k_MaxCascades + 1> matrices;
  // All entries start as the extra matrix, and the used ones are overwritten: with two cascades,
  // entries 2 to 4 keep it.
  matrices.fill(noShadow);
  for (int i = 0; i < data.cascadesCount; ++i) matrices[i] = data.cascadeSlices[i].shadowMatrix;
  context.cmd.SetGlobalMatrixArray(names.worldToShadow, matrices);

  // The fade covers the last tenth of the squared distance. For a distance of 100 that is 9000 to
  // 10000, so the factor is 0.001 and the summand -9: a squared distance of 9000 gives 0 and one
  // of 10000 gives 1. The distance must not be 0, as the length of the fade is a divisor.
  const float fadeStart = 0.9f * data.shadowDistance;
  const float fadeLength = data.shadowDistance - fadeStart;
  context.cmd.SetGlobalVector(names.parameters, {data.shadowStrength, data.target.softShadows ? 1 : 0, 1 / fadeLength,
                                                 -fadeStart / fadeLength});
  names.map.Publish(context.cmd, data.target);

  // A single dynamic cascade leaves the sphere properties as they were last set.
  if (data.cascadesCount == 1 && !names.spheresOfOneCascade) return;
  Vec4 radii;
  // Runs over all cascades and not just the used ones, so that no sphere of an earlier, longer
  // list stays in force.
  for (int i = 0; i < k_MaxCascades; ++i) {
    context.cmd.SetGlobalVector(names.spheres[i], data.cascadeSlices[i].distance);
    radii[i] = data.cascadeSlices[i].distance.w;
  }
  // Squared, so that a shader can compare squared distances without taking a root.
  context.cmd.SetGlobalVector(names.radii, radii * radii);
}

// Guards the arrays of k_MaxCascades entries that the callers index or take a span of. Both 0 and
// too large a count throw.
int CheckedCount(int64_t count) {
  if (count >= 1 && count <= k_MaxCascades) return static_cast<int>(count);
  throw ArgumentOutOfRangeError(Format("a shadow map cannot have {0} cascades", count));
}

void AddPostSetup(RenderGraph& graph, const CascadeNames& names, const ShadowmapTarget& target,
                  std::span<const ShadowUtil::ShadowSliceData> slices, float shadowDistance, float shadowStrength) {
  // Checked before the pass is added and before the copy below, which relies on the slices
  // fitting.
  const int count = CheckedCount(std::ssize(slices));
  auto builder = graph.AddSetupPass<MainLightShadowPostSetupPassData>(names.setupPass);
  builder.Data() = {&names, target, count, shadowDistance, shadowStrength};
  Slices& kept = builder.Data().cascadeSlices;
  std::ranges::copy(slices, kept.begin());
  // Publish() sends the spheres of unused cascades as well, so these must hold cleared values.
  for (ShadowUtil::ShadowSliceData& unused : std::span(kept).subspan(count)) unused.Clear();
  builder.ReadTexture(target.map);
  builder.SetSetupFunc(&Publish);
}

/// Fills `slices`. False when the host finds no view for one.
bool ComputeSlices(const Host::CullingResults& culling, const VisibleLightInfo& light,
                   const CascadeParameters& parameters, std::span<ShadowUtil::ShadowSliceData> slices,
                   const auto& fitOf) {
  const int count = static_cast<int>(slices.size());
  for (int i = 0; i < count; ++i) {
    // Asked for each cascade, since static cascades can have bounds of their own.
    const std::optional<CustomFit> fit = fitOf(i);
    const CustomFit& each = fit ? *fit : CustomFit{};
    ShadowUtil::ShadowSliceData& slice = slices[i];
    if (!ShadowUtil::ExtractDirectionalLightMatrix(
            culling, light.index, i, count, parameters.cascadesSplit, parameters.resolution, light.shadowNearPlane,
            slice.shadowMatrix, slice.viewMatrix, slice.projMatrix, slice.distance, fit.has_value(), each.lightRotation,
            each.volume.bounds, each.volume.rotation, each.volume.type, each.offset, each.autoRotate)) {
      // Slices before the failing one are already written, so callers drop the whole set on false.
      return false;
    }
  }
  return true;
}

// Empty when the cascade is to use its ordinary split: in close fit with several cascades, or in
// custom fit where no marker is set.
std::optional<CustomFit> StaticFitOf(const VisibleLightInfo& light, const KeshAdditionalLightData& data, int cascade,
                                     int count, const Host::Bounds& casterBounds) {
  // Starts with the bounds of the casters, which serve close fit as they are; custom fit replaces
  // them with the marker's below.
  CustomFit fit{light.rotation, {casterBounds}, data.StaticFitBoundOffsets[cascade], data.AutoRotateStaticShadowMap};
  if (data.StaticShadowProjection == ShadowProjection::CloseFit && count == 1) return fit;
  const Host::Ref<ShadowBoundMarker>& marker = data.StaticCustomShadowBounds[cascade];
  if (data.StaticShadowProjection != ShadowProjection::CustomBoundFit || !marker) return std::nullopt;
  fit.volume = marker->GetBounds();
  return fit;
}

/// Draws the slices that are due and caches how. False, with nothing changed, when the host finds no view for one.
bool RedrawStaticSlices(RenderGraph& graph, const Host::CullingResults& culling, const VisibleLightInfo& light,
                        KeshAdditionalLightData& data, const CascadeParameters& parameters, TextureHandle map,
                        const Host::Bounds& casterBounds) {
  constexpr float kCustomBoundsRadius = 1000;
  const int count = static_cast<int>(parameters.cascadesCount);
  Slices all;
  const std::span slices = std::span(all).first(count);
  const auto fitOf = [&](int cascade) { return StaticFitOf(light, data, cascade, count, casterBounds); };
  // Comes before anything is drawn, marked or cached, so a failure leaves the light's data as it
  // was.
  if (!ComputeSlices(culling, light, parameters, slices, fitOf)) return false;
  if (count == 1 && data.StaticShadowProjection == ShadowProjection::CustomBoundFit) {
    // Replaces the radius and keeps the center. Publish() squares it to 1000000.
    slices[0].distance.w = kCustomBoundsRadius;
  }

  const ShadowmapTarget target{map, parameters.resolution, Host::ShadowCasters::Static, parameters.softShadows};
  for (int i = 0; i < count; ++i) {
    if (data.IsStaticShadowmapSliceNeedUpdate(i)) {
      AddShadowSlicePass(kStatic.slicePasses[i], graph, culling, light, target, i, slices[i]);
      // Marked one by one, so a slice that was not due keeps its state.
      data.MarkStaticShadowmapSliceUpdated(i);
    } else {
      // It has to be sampled as it was drawn, wherever the camera and the light are now.
      slices[i] = data.CachedCascadeSlices()[i];
    }
  }
  // Cached after the loop, which still reads the former slices from the cache. The distance is
  // stored squared, the form Publish() works with.
  data.CacheStaticShadowmapPassData(slices, parameters.shadowMaxDistance * parameters.shadowMaxDistance, count);
  return true;
}

}  // namespace

// Gives the bounds of the light's casters, or nothing when the light is not valid for shadows or
// the host reports no bounds. The passes for static and additional lights use the same test.
std::optional<Host::Bounds> DirectionalStandardShadowPass::NeedShadow(const Host::CullingResults& culling,
                                                                      const VisibleLightInfo& light) {
  return ShadowUtil::IsValidShadowCastingLight(light) ? culling.ShadowCasterBounds(light.index) : std::nullopt;
}

TextureHandle DirectionalStandardShadowPass::Add(RenderGraph& graph, const Host::CullingResults& culling,
                                                 const VisibleLightInfo& mainLight, const CascadeParameters& parameters,
                                                 Host::ShadowCasters casters) {
  const std::optional<Host::Bounds> casterBounds = NeedShadow(culling, mainLight);
  if (!casterBounds) return {};
  const RenderGraphProfilingScope scope(graph, "Directional Standard Shadow");
  const int count = CheckedCount(static_cast<int>(parameters.cascadesCount));
  Slices all;
  const std::span slices = std::span(all).first(count);
  // A custom fit replaces the view of a single cascade; several cascades keep their splits.
  const auto fitOf = [&](int) { return count == 1 ? ShadowUtil::CustomFitOf(mainLight, *casterBounds) : std::nullopt; };
  // Tested before the buffer is created, so a failure draws and publishes nothing.
  if (!ComputeSlices(culling, mainLight, parameters, slices, fitOf)) return {};

  const int resolution = parameters.resolution;
  const ShadowmapTarget target{ShadowUtil::CreateShadowBuffer("Shadowmap", graph, resolution, resolution, count),
                               resolution, casters, parameters.softShadows};
  for (int i = 0; i < count; ++i) {
    AddShadowSlicePass(kDynamic.slicePasses[i], graph, culling, mainLight, target, i, slices[i]);
  }
  AddPostSetup(graph, kDynamic, target, slices, parameters.shadowMaxDistance * parameters.shadowMaxDistance,
               mainLight.shadowStrength);
  return target.map;
}

TextureHandle MainLightStaticShadowPass::Add(RenderGraph& graph, const Host::CullingResults& culling,
                                             const VisibleLightInfo& mainLight, KeshAdditionalLightData* lightData,
                                             const CascadeParameters& parameters) {
  const std::optional<Host::Bounds> casterBounds = NeedShadow(culling, mainLight);
  // The static map and its cache belong to the light's data, so a light without it has no static
  // shadow.
  if (!casterBounds || !lightData) return {};
  const auto [texture, needsUpdate] = lightData->RequireStaticShadowmap(
      parameters.resolution, CheckedCount(static_cast<int>(parameters.cascadesCount)));
  const TextureHandle map = graph.ImportTexture(&texture);

  // Opened just when something is redrawn, but declared out here so that it lasts until the
  // function returns and takes in the setup pass as well.
  std::optional<RenderGraphProfilingScope> scope;
  if (needsUpdate) {
    scope.emplace(graph, "Static MainLight Shadow");
    // On failure the null handle is returned and nothing is published, even if an older map is
    // still cached.
    if (!RedrawStaticSlices(graph, culling, mainLight, *lightData, parameters, map, *casterBounds)) return {};
  }
  // A baked map that nobody has filled.
  if (lightData->CachedCascadesCount() == 0) return {};
  // The slices, their number and the distance come from the cache because they must match the map
  // as drawn. Strength and softness are the present ones and can change without a redraw.
  PostSetup(graph, std::span(lightData->CachedCascadeSlices()).first(CheckedCount(lightData->CachedCascadesCount())),
            lightData->CachedShadowDistance(), mainLight.shadowStrength, parameters.resolution, map,
            parameters.softShadows);
  return map;
}

// Publishes a static map that is already drawn. It expects the squared distance and between 1 and
// k_MaxCascades slices, and throws for any other number.
void MainLightStaticShadowPass::PostSetup(RenderGraph& graph, std::span<const ShadowUtil::ShadowSliceData> sliceData,
                                          float shadowDistance, float shadowStrength, int resolution,
                                          TextureHandle staticShadowmapHandle, bool softShadows) {
  AddPostSetup(graph, kStatic, {staticShadowmapHandle, resolution, Host::ShadowCasters::Static, softShadows}, sliceData,
               shadowDistance, shadowStrength);
}

}  // namespace Tessaroc::Rendering
