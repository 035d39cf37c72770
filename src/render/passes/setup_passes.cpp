/*
 * Records graph passes that draw nothing and set global shader state: the camera's sizes, depth
 * factors and matrices, the clock, and keywords to switch off. Add stores its arguments in the
 * pass data while the graph is recorded, and the setup function reads them back when the pass
 * runs. The time values have a pass of their own, but the camera pass publishes them too, through
 * the same Setup.
 */
#include "render/passes/setup_passes.h"

#include "host/gfx/geometry.h"
#include "host/scene/scene_object.h"
#include "host/system/frame_time.h"
#include "render/graph/render_graph.h"
#include "render/passes/nearly_zero.h"

namespace Tessaroc::Rendering {

using Host::Mat4;
using Host::Vec2;
using Host::Vec4;

namespace {

struct CameraPropertiesSetupPassData {
  Host::Ref<const Host::Camera> camera;
  bool isBaseCamera;
  Vec2 size;
  Vec2 scaledSize;
  bool isTargetFlipped;
};

struct ResetPassData {
  std::span<const std::string> keywords;
};

// Gives 0 where the division would give infinity, so a clip plane at zero still leaves finite
// values in the globals.
float Reciprocal(float value) { return IsNearlyZero(value) ? 0 : 1 / value; }

/// With a stored depth d, 1 / (x d + y) is the share of the far distance and 1 / (z d + w) the distance.
Vec4 ZBufferParams(float nearClip, float farClip) {
  // With near 1 and far 100, zc1 is 100 and zc0 is -99. Without reversed depth, a stored 0 gives 1
  // / 100 of the far distance and a stored 1 gives all of it.
  const float invFar = Reciprocal(farClip);
  const float zc1 = farClip * Reciprocal(nearClip);
  const float zc0 = 1 - zc1;
  if (!Host::Graphics::Caps().reversedDepth) return {zc0, zc1, zc0 * invFar, zc1 * invFar};
  // The same line with d replaced by 1 - d. For near 1 and far 100 the first pair is 99 d + 1, so
  // a stored 1 is the near plane and a stored 0 the far one.
  return {-zc0, zc1 + zc0, -zc0 * invFar, zc1 * invFar + zc0 * invFar};
}

void SetCameraVariables(SetupCommandBuffer& cmd, const CameraPropertiesSetupPassData& data) {
  const Host::Camera& camera = *data.camera;
  cmd.SetGlobalVector("_ProjectionParams",
                      {data.isTargetFlipped ? -1 : 1, camera.nearClip, camera.farClip, Reciprocal(camera.farClip)});
  cmd.SetGlobalVector("_WorldSpaceCameraPos", {camera.Owner().Position(), 0});
  cmd.SetGlobalVector("_ScreenParams", {data.size, 1.f + 1.f / data.size});
  cmd.SetGlobalVector("_ScaledScreenParams", {data.scaledSize, 1.f + 1.f / data.scaledSize});
  cmd.SetGlobalVector("_ZBufferParams", ZBufferParams(camera.nearClip, camera.farClip));
  cmd.SetGlobalVector("morva_OrthoParams", {data.size.x / data.size.y * camera.orthographicSize,
                                            camera.orthographicSize, 0, camera.orthographic ? 1 : 0});
  cmd.SetGlobalVector("_ScreenSize", {data.scaledSize, 1.f / data.scaledSize});
  // Rendering 960 wide for a size of 1920 gives -log2(2) = -1, and 0.5 as the factor beside it. A
  // scaled size above the full one would give a positive bias, which the min turns into 0.
  const float mipBias = std::min(static_cast<float>(-std::log2(double{data.size.x / data.scaledSize.x})), 0.f);
  cmd.SetGlobalVector("_GlobalMipBias", {mipBias, std::exp2(mipBias), 0, 0});
}

void SetCameraMatrices(SetupCommandBuffer& cmd, const CameraPropertiesSetupPassData& data) {
  const Mat4 view = data.camera->WorldToCamera();
  const Mat4 projection = data.camera->Projection();
  cmd.SetViewProjectionMatrices(view, projection);

  // The inverses below must undo the projection as the device applies it, flip included. The call
  // above takes the plain projection instead.
  const Mat4 deviceProjection = Host::Graphics::Caps().DeviceProjection(projection, data.isTargetFlipped);
  const Mat4 invV = glm::inverse(view);
  const Mat4 invP = glm::inverse(deviceProjection);
  // Negates the z row of the view matrix, so this pair and morva_MatrixInvV differ in the sign of
  // z.
  const Mat4 worldToCamera = glm::scale(Mat4(1), {1, 1, -1}) * view;
  cmd.SetGlobalMatrix("morva_WorldToCamera", worldToCamera);
  cmd.SetGlobalMatrix("morva_CameraToWorld", glm::inverse(worldToCamera));
  cmd.SetGlobalMatrix("morva_MatrixInvV", invV);
  cmd.SetGlobalMatrix("morva_MatrixInvP", invP);
  // The inverse of projection * view is the product of the two inverses in reverse order, which
  // saves a third inversion.
  cmd.SetGlobalMatrix("morva_MatrixInvVP", invV * invP);
  // A base camera has its planes from the context.
  if (!data.isBaseCamera) {
    cmd.SetGlobalVectorArray("morva_CameraWorldClipPlanes", Host::Frustum::Of(deviceProjection * view).planes);
  }
}

}  // namespace

void CameraPropertiesSetupPass::Add(RenderGraph& graph, const Host::Camera& camera, bool isBaseCamera,
                                    float cameraWidth, float cameraHeight, float scaledCameraWidth,
                                    float scaledCameraHeight, bool isTargetBackbuffer) {
  auto builder = graph.AddSetupPass<CameraPropertiesSetupPassData>("Camera Setup");
  builder.Data() = {&camera, isBaseCamera, Vec2(cameraWidth, cameraHeight), Vec2(scaledCameraWidth, scaledCameraHeight),
                    Host::Graphics::Caps().originAtTop && !isTargetBackbuffer};
  builder.SetSetupFunc([](CameraPropertiesSetupPassData& data, SetupGraphContext& context) {
    // Comes first, so that where the context and the calls below set the same global, the later
    // value stays.
    if (data.isBaseCamera) context.cmd.SetupCameraProperties(*data.camera);
    SetCameraVariables(context.cmd, data);
    SetCameraMatrices(context.cmd, data);
    ShaderTimeValuesSetupPass::Setup(context.cmd);
  });
}

void ShaderTimeValuesSetupPass::Add(RenderGraph& graph) {
  graph.AddSetupPass("Set Shader Time Values").SetSetupFunc([](EmptyPassData&, SetupGraphContext& context) {
    Setup(context.cmd);
  });
}

void ShaderTimeValuesSetupPass::Setup(SetupCommandBuffer& cmd) {
  const auto time = static_cast<float>(Host::FrameTime::Now());
  const float delta = Host::FrameTime::Delta();
  const float smoothDelta = Host::FrameTime::SmoothDelta();
  // The w component is the time itself, so sines.w and cosines.w are sin(time) and cos(time),
  // which _TimeParameters uses again.
  const Vec4 phases = time * Vec4(0.125f, 0.25f, 0.5f, 1);
  const Vec4 sines = glm::sin(phases);
  const Vec4 cosines = glm::cos(phases);
  cmd.SetGlobalVector("_Time", time * Vec4(0.05f, 1, 2, 3));
  cmd.SetGlobalVector("_SinTime", sines);
  cmd.SetGlobalVector("_CosTime", cosines);
  cmd.SetGlobalVector("morva_DeltaTime", {delta, 1 / delta, smoothDelta, 1 / smoothDelta});
  cmd.SetGlobalVector("_TimeParameters", {time, sines.w, cosines.w, 0});
}

void ShaderKeywordsResetPass::Add(RenderGraph& graph, std::span<const std::string> keywords) {
  if (keywords.empty()) return;
  auto builder = graph.AddSetupPass<ResetPassData>("Shader Keywords Reset");
  builder.Data() = {keywords};
  builder.SetSetupFunc([](ResetPassData& data, SetupGraphContext& context) {
    for (const std::string& keyword : data.keywords) context.cmd.DisableShaderKeyword(keyword);
  });
}

}  // namespace Tessaroc::Rendering
