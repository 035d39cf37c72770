/*
 * Draws a light's casters into one slice of a depth array, and publishes what shaders need to
 * sample that array. AddShadowSlicePass picks casters and bias while the graph is built, and its
 * render function sets the matrices and globals before drawing. Publish reads the same
 * ShadowmapTarget, so drawing and sampling agree on the resolution.
 */
#include "render/shadows/shadow_slices.h"

#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering {
namespace {

struct ShadowDrawPassData {
  RendererListHandle shadowRendererList;
  Host::Mat4 viewMatrix;
  Host::Mat4 projMatrix;
  Host::Vec4 bias;
  Host::Vec3 lightDirection;
};

}  // namespace

void AddShadowSlicePass(std::string_view name, RenderGraph& graph, const Host::CullingResults& culling,
                        const VisibleLightInfo& light, const ShadowmapTarget& target, int slice,
                        const ShadowUtil::ShadowSliceData& sliceData) {
  const RendererListHandle casters =
      graph.CreateShadowRendererList({&culling, light.index, target.casters, true, sliceData.distance});
  // The bias follows this slice's own projection, so a wider cascade gets a larger one.
  const Host::Vec4 bias =
      ShadowUtil::GetShadowBias(light, {light.shadowBias, light.shadowNormalBias, 0, 0}, sliceData.projMatrix,
                                static_cast<float>(target.resolution), target.softShadows);

  auto builder = graph.AddGraphicsPass<ShadowDrawPassData>(name);
  // The render function captures nothing, so everything it uses must travel in this data.
  builder.Data() = {builder.UseRendererList(casters), sliceData.viewMatrix, sliceData.projMatrix, bias,
                    -light.localToWorldMatrix[2]};
  builder.SetDepthAttachment(graph.CreateSubTexture(target.map, 0, Host::CubeFace::Unknown, slice),
                             Host::LoadAction::Clear, Host::StoreAction::Store);
  builder.SetRenderFunc([](ShadowDrawPassData& data, GraphicsGraphContext& context) {
    context.cmd.SetViewProjectionMatrices(data.viewMatrix, data.projMatrix);
    context.cmd.SetGlobalVector("_ShadowBias", data.bias);
    context.cmd.SetGlobalVector("_LightDirection", {data.lightDirection, 0});
    context.cmd.DrawRendererList(data.shadowRendererList);
  });
}

void ShadowmapNames::Publish(SetupCommandBuffer& cmd, const ShadowmapTarget& target) const {
  const auto resolution = static_cast<float>(target.resolution);
  // Half a texel each way gives four diagonal offsets: 0.0005 at a resolution of 1000. The
  // resolution must not stay at its default of 0, since it divides here.
  const float half = 0.5f / resolution;
  cmd.SetGlobalTexture(texture, target.map);
  cmd.SetGlobalVector(offset0, {-half, -half, half, -half});
  cmd.SetGlobalVector(offset1, {-half, half, half, half});
  cmd.SetGlobalVector(size, {1 / resolution, 1 / resolution, resolution, resolution});
}

}  // namespace Tessaroc::Rendering
