/*
 * Darkens the colour buffer by an ambient occlusion computed from depth and normals. Add records
 * the whole chain: depth and normals are each split into four interleaved layers, each layer gets
 * an occlusion pass with its own jitter, and the four results are recombined and composited onto
 * the colour. PrepareHBAOParameters derives the numbers the passes share, and the setup functions
 * publish them as shader globals from each pass's own data. Valid tells beforehand whether the
 * needed texture formats are to be had.
 */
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

// Indices of the material's passes, counted on from 4 to 8, so the order must match that of the
// passes in the shader. An entry put in between shifts all that follow.
enum ShaderPass { kSplitDepth = 4, kSplitNormals, kOcclusion, kRecombine, kComposite };

// The first row of the jitter table belongs to this count, so a lookup subtracts it.
constexpr int kMinDirectionCount = 3;
// Not to be changed alone: the offsets in SetupDeinterleave are written out for two by two, and
// the 0.25 in Jitter for four layers.
constexpr int kDeinterleaveFactor = 2;
constexpr int kLayerCount = kDeinterleaveFactor * kDeinterleaveFactor;
// Stands in where an optional format is empty, the case for which Valid returns false.
constexpr VerifiedGraphicsFormat kFallbackFormat = VerifiedGraphicsFormat::R8G8B8A8_UNorm;

using JitterRow = std::array<Vec4, kLayerCount>;

struct HBAODeinterleave2x2PassData {
  int downFactor;
  Vec4 sourceResTexelSize;
  Vec4 layerResTexelSize;
};

// Each of the four occlusion passes keeps its own copy, so they can differ in their textures and
// index while sharing the parameters.
struct HBAODeinterleaveAOPassData {
  HBAOParameters parameters;
  TextureHandle deinterleaveDepthBuffer;
  TextureHandle deinterleaveNormalBuffer;
  int index;
};

// One channel is enough for occlusion. Empty if the format does not pass verification.
VerifiedGraphicsFormat::Optional AoRTFormat() { return VerifiedGraphicsFormat::TryVerify(Host::PixelFormat::R8_UNorm); }

/// A row for each direction count: the layers share out the angle between two directions, and the length of a step.
const std::array<JitterRow, MaxRayMarchingDirectionCount - kMinDirectionCount + 1>& Jitter() {
  // Filled on the first call and only read afterwards; the language guarantees that this happens
  // once, even with several threads.
  static const auto jitter = [] {
    std::array<JitterRow, MaxRayMarchingDirectionCount - kMinDirectionCount + 1> rows;
    for (int d = 0; d < static_cast<int>(rows.size()); ++d) {
      for (int j = 0; j < kLayerCount; ++j) {
        // For four directions, 90 degrees apart, the layers start at 0, 22.5, 45 and 67.5 degrees,
        // and at 0.125, 0.375, 0.625 and 0.875 of a step. Together they cover the gaps that a
        // single layer leaves.
        rows[d][j] = {j * glm::two_pi<float>() / (d + kMinDirectionCount) * 0.25f, (j + 0.5f) * 0.25f, 0, 0};
      }
    }
    return rows;
  }();
  return jitter;
}

TextureDesc LayerDesc(std::string_view name, glm::ivec2 size, VerifiedGraphicsFormat::Optional format,
                      Host::FilterMode filter) {
  return ImageDesc(name, size, format.value_or(kFallbackFormat), filter);
}

// Describes a depth target that is bound while the layers are drawn but whose content is neither
// loaded nor kept.
TextureDesc DepthHolderDesc(glm::ivec2 size) {
  TextureDesc desc(size.x, size.y);
  desc.name = "AO Depth Holder";
  desc.depthBufferBits = 16;
  desc.wrapMode = Host::WrapMode::Clamp;
  return desc;
}

Layers CreateLayers(RenderGraph& graph, const TextureDesc& desc) {
  Layers layers;
  for (TextureHandle& layer : layers) layer = graph.CreateTexture(desc);
  return layers;
}

void SetupDeinterleave(HBAODeinterleave2x2PassData& data, BlitGraphContext& context) {
  const float step = static_cast<float>(data.downFactor);
  context.cmd.SetGlobalVector("_SourceRes_TexelSize", data.sourceResTexelSize);
  context.cmd.SetGlobalVector("_LayerRes_TexelSize", data.layerResTexelSize);
  // Two x, y pairs to a vector, in source texels: (0, 0) and (step, 0) here, (0, step) and (step,
  // step) below. They are the four texels of a block, one for each layer.
  context.cmd.SetGlobalVector("_Deinterleaving_Offset0010", {0, 0, step, 0});
  context.cmd.SetGlobalVector("_Deinterleaving_Offset0111", {0, step, step, step});
}

void SetupOcclusion(HBAODeinterleaveAOPassData& data, BlitGraphContext& context) {
  SetupCommandBuffer& cmd = context.cmd;
  const HBAOParameters& parameters = data.parameters;
  // These are globals that each occlusion pass sets anew. Between the four passes only the jitter
  // and the two textures differ.
  cmd.SetGlobalFloat("_Intensity", parameters.intensity);
  cmd.SetGlobalFloat("_MaxPixelRadius", parameters.maxPixelRadius);
  cmd.SetGlobalFloat("_AngleBiasValue", parameters.angleBiasValue);
  cmd.SetGlobalFloat("_AOmultiplier", parameters.aoMultiplier);
  cmd.SetGlobalFloat("_MaxDistance", parameters.maxDistance);
  cmd.SetGlobalFloat("_DistanceFalloff", parameters.distanceFalloff);
  cmd.SetGlobalFloat("_Radius", parameters.radius);
  cmd.SetGlobalFloat("_NegInvRadius2", parameters.negInvRadius2);
  cmd.SetGlobalInt("_RayMarchingStepCount", parameters.rayMarchingStepCount);
  cmd.SetGlobalInt("_RayMarchingDirectionCount", parameters.rayMarchingDirectionCount);
  cmd.SetGlobalVector("_UVToView", parameters.uvToView);
  // The row goes by direction count and the column by layer: 8 directions and layer 2 read row 5,
  // column 2. DeinterleaveAOPass has checked both ranges before it registers this function.
  cmd.SetGlobalVector("_HBAO_Jitter", Jitter()[parameters.rayMarchingDirectionCount - kMinDirectionCount][data.index]);
  cmd.SetGlobalTexture("_HBAO_Deinterleave_Depth", data.deinterleaveDepthBuffer);
  cmd.SetGlobalTexture("_HBAO_Deinterleave_Normal", data.deinterleaveNormalBuffer);
}

/// The side of a layer: the source's, rounded up to whole steps, in steps.
int LayerSide(int source, int step) { return static_cast<int>((int64_t{source} + step - 1) / step); }

}  // namespace

// All three must be present. Without this check LayerDesc would quietly use the fallback format
// for a missing one.
bool Valid() { return CameraBuffers::NormalFormat() && CameraBuffers::DepthFormatHighPrecision() && AoRTFormat(); }

HBAOParameters PrepareHBAOParameters(const HBAO& hbao, const PostProcessQuality& quality, const Host::Camera& camera,
                                     int sourceWidth, int sourceHeight, int deWidth, int deHeight,
                                     int deinterleaveFactor, int downFactor) {
  // The distance in source texels between neighbours in a layer: a deinterleave factor of 2 and a
  // down factor of 2 give 4.
  const float step = static_cast<float>(deinterleaveFactor) * static_cast<float>(downFactor);
  const Vec2 source(static_cast<float>(sourceWidth), static_cast<float>(sourceHeight));
  const Vec2 layer(static_cast<float>(deWidth), static_cast<float>(deHeight));
  // The field of view is the vertical one in degrees, and the width follows from the aspect. At 60
  // degrees and 16:9 the tangent is 0.577 and uvToView is about {2.053, -1.155, -1.026, 0.577}: uv
  // (0, 0) maps to (-1.026, 0.577) and (1, 1) to (1.026, -0.577), the corners of the view at depth
  // 1.
  const float tangent = std::tan(glm::radians(camera.fieldOfView) / 2);
  const float aspect = source.x / source.y;
  const float radius = hbao.RayMarchingRadius.Value();
  // At a depth of 1 the view is 2 * tangent high, which turns the world radius into pixels, here
  // halved and counted in layer texels. A radius of 0.8 at 60 degrees, 1080 lines and a step of 2
  // gives about 187, and -1 / 0.64 = -1.5625 for negInvRadius2. An angle bias of 0.05 gives a
  // multiplier of about 2.1.
  return {
      .uvToView = {2 * tangent * aspect, -2 * tangent, -tangent * aspect, tangent},
      .sourceResTexelSize = {1.f / source, step, 0},
      .layerResTexelSize = {1.f / layer, layer},
      .intensity = hbao.Strength.Value(),
      .maxPixelRadius = static_cast<float>(hbao.MaxPixelRadius.Value() / deinterleaveFactor),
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
  const glm::ivec2 source = graph.GetTextureDesc(colorBuffer).PixelSize();
  // A factor of 2 to the 31st would be negative.
  const int downFactor = 1 << std::min(quality.DownSample & 31, 30);
  const int step = kDeinterleaveFactor * downFactor;
  // At 1920 by 1081 and a step of 2 the layers are 960 by 541: rounding up keeps a place for the
  // last odd line.
  const glm::ivec2 size(LayerSide(source.x, step), LayerSide(source.y, step));
  const HBAOParameters parameters =
      PrepareHBAOParameters(hbao, quality, camera, source.x, source.y, size.x, size.y, kDeinterleaveFactor, downFactor);

  // Depth and normals are read with point filtering, since a mean across an edge would describe a
  // surface that is not there. The occlusion textures further down can be smoothed and use
  // bilinear.
  const Layers depths = CreateLayers(
      graph, LayerDesc("AO Depth RT Array", size, CameraBuffers::DepthFormatHighPrecision(), Host::FilterMode::Point));
  const Layers normals = CreateLayers(
      graph, LayerDesc("AO Normal RT Array", size, CameraBuffers::NormalFormat(), Host::FilterMode::Point));
  // One holder serves both splits, as neither needs what the other left in it.
  const TextureHandle depthHolder = graph.CreateTexture(DepthHolderDesc(size));
  DeinterleaveDepth2x2(graph, material, depthBuffer, depths, depthHolder, downFactor, parameters.sourceResTexelSize,
                       parameters.layerResTexelSize);
  DeinterleaveNormal2x2(graph, material, normalBuffer, normals, depthHolder, downFactor, parameters.sourceResTexelSize,
                        parameters.layerResTexelSize);

  TextureDesc arrayDesc = LayerDesc("AO RT Array", size, AoRTFormat(), Host::FilterMode::Bilinear);
  arrayDesc.dimension = Host::TextureDimension::Tex2DArray;
  // A slice for each layer, so that each occlusion pass has its own target and the recombining
  // pass reads all four through one handle.
  arrayDesc.slices = kLayerCount;
  const TextureHandle array = graph.CreateTexture(arrayDesc);
  for (int i = 0; i < kLayerCount; ++i)
    DeinterleaveAOPass(graph, material, depths[i], normals[i], array, parameters, i);

  const TextureHandle occlusion =
      graph.CreateTexture(LayerDesc("AO RT", size, AoRTFormat(), Host::FilterMode::Bilinear));
  // Must come after the loop, as it reads all four slices.
  BlitPass::AddPass("Deinterleave Composite", graph, array, occlusion, material, kRecombine);
  BlitPass::AddPass("Final Combine", graph, occlusion, colorBuffer, false,
                    attemptReduceSwitchRT ? depthBuffer : TextureHandle::nullHandle, false, material, kComposite);
  // The composite draws into the colour buffer itself, so the caller gets back the handle it
  // passed in.
  return {colorBuffer};
}

void Deinterleave2x2(std::string_view name, int shaderPass, RenderGraph& graph, const Host::Material* material,
                     TextureHandle source, const Layers& layers, TextureHandle depthHolder, int downFactor,
                     Vec4 sourceResTexelSize, Vec4 layerResTexelSize) {
  auto builder = graph.AddBlitPass<HBAODeinterleave2x2PassData>(name);
  builder.Data() = {downFactor, sourceResTexelSize, layerResTexelSize};
  builder.SetSource(source);
  // All four layers are bound at once, each in the slot of its index, so a single draw fills them.
  // The slot order has to match the shader's outputs.
  for (int i = 0; i < kLayerCount; ++i) builder.SetColorDestination(layers[i], i, true);
  builder.SetDepthDestination(depthHolder, Host::LoadAction::DontCare, Host::StoreAction::DontCare);
  builder.SetMaterial(material, shaderPass);
  builder.SetSetupFunc(SetupDeinterleave);
}

void DeinterleaveDepth2x2(RenderGraph& graph, const Host::Material* material, TextureHandle source,
                          const Layers& layers, TextureHandle depthHolder, int downFactor, Vec4 sourceResTexelSize,
                          Vec4 layerResTexelSize) {
  Deinterleave2x2("Deinterleave Depth 2x2", kSplitDepth, graph, material, source, layers, depthHolder, downFactor,
                  sourceResTexelSize, layerResTexelSize);
}

void DeinterleaveNormal2x2(RenderGraph& graph, const Host::Material* material, TextureHandle source,
                           const Layers& layers, TextureHandle depthHolder, int downFactor, Vec4 sourceResTexelSize,
                           Vec4 layerResTexelSize) {
  Deinterleave2x2("Deinterleave Normal 2x2", kSplitNormals, graph, material, source, layers, depthHolder, downFactor,
                  sourceResTexelSize, layerResTexelSize);
}

void DeinterleaveAOPass(RenderGraph& graph, const Host::Material* material, TextureHandle depthLayer,
                        TextureHandle normalLayer, TextureHandle aoArray, const HBAOParameters& parameters, int index) {
  // Only these have a row of jitter.
  if (parameters.rayMarchingDirectionCount < kMinDirectionCount ||
      parameters.rayMarchingDirectionCount > MaxRayMarchingDirectionCount) {
    // Thrown while recording, before this pass is added; SetupOcclusion would otherwise read past
    // the jitter table.
    throw ArgumentOutOfRangeError("RayMarchingDirectionCount must be 3 to 8.");
  }
  // The index picks the pass name, the slice written and the column of jitter.
  if (index < 0 || index >= kLayerCount) throw ArgumentOutOfRangeError("index must be 0 to 3.");
  static const NumberedNames aoPassNames = MakeNumberedNames("Deinterleave AO Pass {0}");
  auto builder = graph.AddBlitPass<HBAODeinterleaveAOPassData>(aoPassNames[index]);
  // Both layers go through the builder, which declares them as read by this pass; the handles it
  // returns are those SetupOcclusion binds.
  builder.Data() = {parameters, builder.ReadTexture(depthLayer), builder.ReadTexture(normalLayer), index};
  // Only this layer's slice is the target, so the four passes do not overwrite one another.
  builder.SetColorDestination(graph.CreateSubTexture(aoArray, 0, Host::CubeFace::Unknown, index), true);
  builder.SetMaterial(material, kOcclusion);
  builder.SetSetupFunc(SetupOcclusion);
}

}  // namespace Tessaroc::Rendering::HBAOPass
