#include "render/post/hbao_pass.h"

#include <glm/gtc/constants.hpp>

#include "render/graph/render_graph.h"
#include "render/passes/blit_pass.h"
#include "render/passes/image_desc.h"
#include "render/pipeline/camera_buffers.h"
#include "render/post/effect_components.h"
#include "render/post/pass_names.h"
#include "render/post/post_process_assets.h"

namespace Tessaroc::Rendering::HBAOPass {

using Host::Vec2;
using Host::Vec4;

namespace {

enum ShaderPass { kSplitDepth = 4, kSplitNormals, kOcclusion, kRecombine, kComposite };

constexpr int kMinDirectionCount = 3;
constexpr int kDeinterleaveFactor = 2;
constexpr int kLayerCount = kDeinterleaveFactor * kDeinterleaveFactor;
constexpr VerifiedGraphicsFormat kFallbackFormat = VerifiedGraphicsFormat::R8G8B8A8_UNorm;

using Layers = std::array<TextureHandle, kLayerCount>;

struct HBAODeinterleave2x2PassData {
  int downFactor;
  Vec4 sourceResTexelSize;
  Vec4 layerResTexelSize;
};

struct HBAODeinterleaveAOPassData {
  HBAOParameters parameters;
  TextureHandle deinterleaveDepthBuffer;
  TextureHandle deinterleaveNormalBuffer;
  int index;
};

VerifiedGraphicsFormat::Optional AoRTFormat() { return VerifiedGraphicsFormat::TryVerify(Host::PixelFormat::R8_UNorm); }

/// The layers share out the angle between two directions, and the length of one step.
Vec4 Jitter(int directionCount, int layer) {
  return {layer * glm::two_pi<float>() / directionCount / kLayerCount, (layer + 0.5f) / kLayerCount, 0, 0};
}

void SetupDeinterleave(HBAODeinterleave2x2PassData& data, BlitGraphContext& context) {
  const float step = static_cast<float>(data.downFactor);
  context.cmd.SetGlobalVector("_SourceRes_TexelSize", data.sourceResTexelSize);
  context.cmd.SetGlobalVector("_LayerRes_TexelSize", data.layerResTexelSize);
  context.cmd.SetGlobalVector("_Deinterleaving_Offset0010", {0, 0, step, 0});
  context.cmd.SetGlobalVector("_Deinterleaving_Offset0111", {0, step, step, step});
}

void SetupOcclusion(HBAODeinterleaveAOPassData& data, BlitGraphContext& context) {
  SetupCommandBuffer& cmd = context.cmd;
  const HBAOParameters& parameters = data.parameters;
  cmd.SetGlobalFloat("_Intensity", parameters.intensity);
  cmd.SetGlobalFloat("_MaxPixelRadius", parameters.maxPixelRadius);
  cmd.SetGlobalInt("_RayMarchingStepCount", parameters.rayMarchingStepCount);
  cmd.SetGlobalInt("_RayMarchingDirectionCount", parameters.rayMarchingDirectionCount);
  cmd.SetGlobalFloat("_AngleBiasValue", parameters.angleBiasValue);
  cmd.SetGlobalFloat("_AOmultiplier", parameters.aoMultiplier);
  cmd.SetGlobalFloat("_MaxDistance", parameters.maxDistance);
  cmd.SetGlobalFloat("_DistanceFalloff", parameters.distanceFalloff);
  cmd.SetGlobalVector("_UVToView", parameters.uvToView);
  cmd.SetGlobalFloat("_Radius", parameters.radius);
  cmd.SetGlobalFloat("_NegInvRadius2", parameters.negInvRadius2);
  cmd.SetGlobalVector("_HBAO_Jitter", Jitter(parameters.rayMarchingDirectionCount, data.index));
  cmd.SetGlobalTexture("_HBAO_Deinterleave_Depth", data.deinterleaveDepthBuffer);
  cmd.SetGlobalTexture("_HBAO_Deinterleave_Normal", data.deinterleaveNormalBuffer);
}

/// Records the passes that work at the size of a layer.
struct LayerPasses {
  Layers CreateLayers(std::string_view name, VerifiedGraphicsFormat::Optional format) const {
    const TextureDesc desc = ImageDesc(name, size, format.value_or(kFallbackFormat), Host::FilterMode::Point);
    Layers layers;
    for (TextureHandle& layer : layers) layer = graph.CreateTexture(desc);
    return layers;
  }

  void Deinterleave2x2(std::string_view name, ShaderPass pass, TextureHandle source, const Layers& layers) const {
    auto builder = graph.AddBlitPass<HBAODeinterleave2x2PassData>(name);
    builder.Data() = {parameters.downFactor, parameters.sourceResTexelSize, parameters.layerResTexelSize};
    builder.SetSource(source);
    for (int i = 0; i < kLayerCount; ++i) builder.SetColorDestination(layers[i], i, true);
    builder.SetDepthDestination(depthHolder, Host::LoadAction::DontCare, Host::StoreAction::DontCare);
    builder.SetMaterial(material, pass);
    builder.SetSetupFunc(SetupDeinterleave);
  }

  void DeinterleaveAOPass(TextureHandle depth, TextureHandle normals, TextureHandle array, int index) const {
    static const NumberedNames aoPassNames = MakeNumberedNames("Deinterleave AO Pass {0}");
    auto builder = graph.AddBlitPass<HBAODeinterleaveAOPassData>(aoPassNames[index]);
    builder.Data() = {parameters, builder.ReadTexture(depth), builder.ReadTexture(normals), index};
    builder.SetColorDestination(graph.CreateSubTexture(array, 0, Host::CubeFace::Unknown, index), true);
    builder.SetMaterial(material, kOcclusion);
    builder.SetSetupFunc(SetupOcclusion);
  }

  TextureHandle AddOcclusion(TextureHandle depthBuffer, TextureHandle normalBuffer) const {
    const Layers depths = CreateLayers("AO Depth RT Array", CameraBuffers::DepthFormatHighPrecision());
    const Layers normals = CreateLayers("AO Normal RT Array", CameraBuffers::NormalFormat());
    Deinterleave2x2("Deinterleave Depth 2x2", kSplitDepth, depthBuffer, depths);
    Deinterleave2x2("Deinterleave Normal 2x2", kSplitNormals, normalBuffer, normals);

    const VerifiedGraphicsFormat format = AoRTFormat().value_or(kFallbackFormat);
    TextureDesc arrayDesc = ImageDesc("AO RT Array", size, format);
    arrayDesc.dimension = Host::TextureDimension::Tex2DArray;
    arrayDesc.slices = kLayerCount;
    const TextureHandle array = graph.CreateTexture(arrayDesc);
    for (int i = 0; i < kLayerCount; ++i) DeinterleaveAOPass(depths[i], normals[i], array, i);
    return BlitPass::AddPass("Deinterleave Composite", graph, array,
                             graph.CreateTexture(ImageDesc("AO RT", size, format)), material, kRecombine);
  }

  RenderGraph& graph;
  const Host::Material* material;
  HBAOParameters parameters;
  glm::ivec2 size{parameters.layerResTexelSize.z, parameters.layerResTexelSize.w};
  TextureHandle depthHolder = CameraBuffers::CreateDepthBuffer("AO Depth Holder", graph, size.x, size.y, 16, false);
};

}  // namespace

bool Valid() { return CameraBuffers::NormalFormat() && CameraBuffers::DepthFormatHighPrecision() && AoRTFormat(); }

HBAOParameters PrepareHBAOParameters(const HBAO& hbao, const PostProcessQuality& quality, const Host::Camera& camera,
                                     glm::ivec2 sourceSize) {
  if (quality.RayMarchingDirectionCount < kMinDirectionCount ||
      quality.RayMarchingDirectionCount > MaxRayMarchingDirectionCount) {
    throw ArgumentOutOfRangeError("RayMarchingDirectionCount must be 3 to 8.");
  }
  const int downFactor = 1 << std::min(quality.DownSample & 31, 30);
  const float step = kDeinterleaveFactor * static_cast<float>(downFactor);
  const Vec2 source(sourceSize);
  const Vec2 layer = glm::ceil(source / step);
  const float tangent = std::tan(glm::radians(camera.fieldOfView) / 2);
  const float aspect = source.x / source.y;
  const float radius = hbao.RayMarchingRadius.Value();
  return {
      .uvToView = {2 * tangent * aspect, -2 * tangent, -tangent * aspect, tangent},
      .sourceResTexelSize = {1.f / source, step, 0},
      .layerResTexelSize = {1.f / layer, layer},
      .intensity = hbao.Strength.Value(),
      .maxPixelRadius = static_cast<float>(hbao.MaxPixelRadius.Value() / kDeinterleaveFactor),
      .angleBiasValue = hbao.AngleBiasValue.Value(),
      .aoMultiplier = 2 / (1 - hbao.AngleBiasValue.Value()),
      .maxDistance = hbao.MaxDistance.Value(),
      .distanceFalloff = hbao.DistanceFalloff.Value(),
      .radius = radius * 0.5f * source.y / (2 * tangent) / step,
      .negInvRadius2 = -1 / (radius * radius),
      .rayMarchingStepCount = quality.RayMarchingStepCount,
      .rayMarchingDirectionCount = quality.RayMarchingDirectionCount,
      .downFactor = downFactor,
  };
}

HBAOPassOutput Add(RenderGraph& graph, const Host::Camera& camera, const HBAO& hbao, const Host::Material* material,
                   const PostProcessQuality& quality, TextureHandle colorBuffer, TextureHandle depthBuffer,
                   TextureHandle normalBuffer, bool attemptReduceSwitchRT) {
  const RenderGraphProfilingScope scope(graph, "HBAO");
  const LayerPasses layers{graph, material,
                           PrepareHBAOParameters(hbao, quality, camera, graph.GetTextureDesc(colorBuffer).PixelSize())};
  BlitPass::AddPass("Final Combine", graph, layers.AddOcclusion(depthBuffer, normalBuffer), colorBuffer, false,
                    attemptReduceSwitchRT ? depthBuffer : TextureHandle::nullHandle, false, material, kComposite);
  return {colorBuffer};
}

}  // namespace Tessaroc::Rendering::HBAOPass
