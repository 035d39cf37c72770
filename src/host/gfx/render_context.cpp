/*
 * Feeds all drawing, in call order, into one RenderState that also holds the globals and keywords.
 * Culling results and renderer lists are lent from pools, which Finish clears and rewinds for
 * reuse. Submit does that work first and only then hands the globals to the device.
 */
#include "host/gfx/render_context.h"

#include "host/gfx/render_state.h"
#include "host/scene/scene_object.h"

namespace Host {

RenderContext::RenderContext() : m_state(std::make_unique<RenderState>()) {}

// Defined here because deleting the state needs the full type of RenderState.
RenderContext::~RenderContext() = default;

CullingResults& RenderContext::Cull(const CullingParameters& parameters) {
  CullingResults& results = m_cullings.Next();
  results.Cull(parameters);
  return results;
}

const RendererList& RenderContext::CreateRendererList(const RendererListDesc& desc) {
  if (!desc.culling) throw Tessaroc::ArgumentNullError("culling");
  RendererList& list = m_lists.Next();
  list.Build(desc, desc.culling->Renderers());
  return list;
}

void RenderContext::Execute(const CommandBuffer& commands) {
  // An unnamed buffer runs without a profiling sample.
  if (!commands.name.empty()) m_state->BeginSample(commands.name);
  commands.Run(*m_state);
  if (!commands.name.empty()) m_state->EndSample();
}

void RenderContext::ExecuteAndClear(CommandBuffer& commands) {
  if (commands.IsEmpty()) return;
  Execute(commands);
  commands.Clear();
}

void RenderContext::SetupCamera(const Camera& camera) {
  const Mat4 view = camera.WorldToCamera();
  const Mat4 projection = camera.Projection();
  m_state->SetViewProjection(view, projection);
  Globals().SetVector("_WorldSpaceCameraPos", Vec4(camera.Owner().Position(), 0));
  // Planes taken from projection * view are in world space.
  Globals().SetVectorArray("morva_CameraWorldClipPlanes", Frustum::Of(projection * view).planes);
}

void RenderContext::DrawSky(const Camera& camera) {
  const Ref<Material>& sky = Environment::Current().sky;
  if (!sky) return;
  // Cutting the view down to 3x3 drops the camera's translation, so the sky turns with the camera
  // but never comes nearer.
  m_skyValues.SetMatrix("morva_SkyInvVP", glm::inverse(camera.Projection() * Mat4(glm::mat3(camera.WorldToCamera()))));
  m_state->Draw({Mat4(1), sky->Data().id, 0, Topology::Triangles, 3, 1, &m_skyValues});
}

void RenderContext::DrawShadows(const ShadowDrawSettings& settings) {
  if (!settings.culling) throw Tessaroc::ArgumentNullError("culling");
  // A member, so its memory serves again; it must be emptied before each search.
  m_casters.clear();
  settings.culling->FindShadowCasters(settings, m_casters);
  RendererList& list = m_lists.Next();
  list.Build({.culling = settings.culling, .passTags = {"ShadowCaster"}, .sorting = SortBy::kStateChanges}, m_casters);
  m_state->Draw(list);
}

void RenderContext::DrawRenderers(const RendererListDesc& desc) { m_state->Draw(CreateRendererList(desc)); }

void RenderContext::Submit() {
  Finish();
  Graphics::CurrentDevice().Submit(Globals());
}

void RenderContext::Finish() {
  m_state->Flush();
  m_lists.Reset();
  m_cullings.Reset();
  Resources::FreeRetired();
}

std::vector<Color> RenderContext::ReadPixels(TextureView view) {
  // Ends the current use of the targets before the device is asked for their content.
  m_state->SuspendTargets();
  const DeviceView source = Graphics::CurrentDevice().Use(view);
  if (!source) throw Tessaroc::ArgumentError("there is no such texture to read");
  const glm::ivec2 size = source.texture->spec.MipSize(source.mip);
  // Widened before multiplying, so a large size cannot overflow an int. The zeros remain wherever
  // the device writes nothing.
  std::vector<Color> pixels(static_cast<size_t>(size.x) * size.y, Color(0));
  Graphics::CurrentDevice().ReadPixels(source, pixels);
  return pixels;
}

PropertyBlock& RenderContext::Globals() { return m_state->globals; }

KeywordSet& RenderContext::Keywords() { return m_state->keywords; }

}  // namespace Host
