/*
 * Turns commands into device calls on the bound targets. SetTargets stores the targets and opens
 * them through ResumeTargets; SuspendTargets closes them, and the next draw or clear opens the
 * same ones again with their contents kept. Both kinds of draw meet in DrawPasses, which adds the
 * shared viewport, globals and keywords. Materials and shaders are looked up by id when the
 * command runs, so a draw or dispatch whose shader is gone by then is reported and skipped.
 */
#include "host/gfx/render_state.h"

#include "base/format.h"
#include "host/gfx/renderer_list.h"
#include "host/scene/scene_object.h"

namespace Host {

using Graphics::CurrentDevice;
using Tessaroc::Format;

namespace {

DeviceAttachment OnDevice(const Attachment& attachment, Surface surface) {
  DeviceView view = CurrentDevice().Use(attachment.view);
  view.surface = surface;
  return {view, attachment.load, attachment.store};
}

glm::ivec2 SizeOf(const DeviceView& view) { return view.texture->spec.MipSize(view.mip); }

}  // namespace

void RenderState::SetTargets(const Targets& targets) {
  if (m_inNativePass) return CurrentDevice().Report("targets are bound inside a native pass");
  // Must come before m_targets changes, because it ends the old targets and updates the load
  // actions of the old attachments.
  SuspendTargets();
  m_targets = targets;
  scissor.reset();
  // On failure the new targets stay stored, so each later draw or clear tries to open them again.
  // The viewport keeps its old value.
  if (!ResumeTargets()) return;

  const DeviceView& first = m_onDevice.colorCount > 0 ? m_onDevice.colors[0].view : m_onDevice.depth.view;
  viewport = {0, 0, static_cast<float>(SizeOf(first).x), static_cast<float>(SizeOf(first).y)};
  const bool intoTexture = !first.texture->isBackBuffer;
  // Where the origin is at the top, the device projection depends on whether the target is a
  // texture, so the matrices must be published again when that changes.
  if (std::exchange(m_intoTexture, intoTexture) != intoTexture && Graphics::Caps().originAtTop) PublishMatrices();

  // Each attachment has its own clear colour and so needs its own call: attachment 2 is cleared
  // with the mask 1 << 2 = 4.
  for (int i = 0; i < m_onDevice.colorCount; ++i) {
    if (targets.colors[i].load != LoadAction::Clear) continue;
    CurrentDevice().Clear(m_onDevice, {static_cast<uint8_t>(1 << i), targets.colors[i].clearColor});
  }
  if (targets.depth.load == LoadAction::Clear) Clear(kClearDepthStencil, {}, targets.clearDepth, targets.clearStencil);
}

// Returns whether drawing can go on. The views are resolved anew at each opening, since a texture
// may have gone while the targets were closed.
bool RenderState::ResumeTargets() {
  if (m_targetsOpen) return true;
  m_onDevice.colorCount = m_targets.colorCount;
  for (int i = 0; i < m_targets.colorCount; ++i) m_onDevice.colors[i] = OnDevice(m_targets.colors[i], Surface::Color);
  m_onDevice.depth = OnDevice(m_targets.depth, Surface::Depth);

  const bool complete = std::ranges::all_of(m_onDevice.Colors(), [](const auto& color) { return !!color.view; });
  // Depth alone is enough, and so is colour without depth, but each counted colour attachment must
  // have a texture.
  if (!complete || (m_onDevice.colorCount == 0 && !m_onDevice.depth.view)) {
    CurrentDevice().Report("a target is missing");
    return false;
  }
  CurrentDevice().BeginTargets(m_onDevice);
  return m_targetsOpen = true;
}

void RenderState::SuspendTargets() {
  if (!std::exchange(m_targetsOpen, false)) return;
  CurrentDevice().EndTargets(m_onDevice);
  for (int i = 0; i < m_onDevice.colorCount; ++i) {
    const TextureData& texture = *m_onDevice.colors[i].view.texture;
    // Comes after EndTargets, as the smaller levels are made from the finished one.
    if (texture.spec.mips && texture.spec.autoMips) CurrentDevice().GenerateMips(texture);
    // The load action given by the caller holds for the first opening only. Keeping it would let a
    // reopening discard what has been drawn.
    m_targets.colors[i].load = LoadAction::Load;
  }
  m_targets.depth.load = LoadAction::Load;
}

void RenderState::BeginNativePass(const Targets& targets) {
  SetTargets(targets);
  // Set after SetTargets, which refuses to work while the flag is up. It is set even when the
  // targets could not be opened, so that EndNativePass still finds its pair.
  m_inNativePass = true;
}

void RenderState::EndNativePass() {
  if (!std::exchange(m_inNativePass, false)) return CurrentDevice().Report("no native pass is open");
  for (const Attachment& color : std::span(m_targets.colors).first(m_targets.colorCount)) {
    // Copy accepts a target with one sample for a source with several, which is what a resolve
    // needs.
    if (color.resolve) Copy(color.view, color.resolve);
  }
  const Attachment& depth = m_targets.depth;
  if (depth.resolve) Copy(depth.view.WithSurface(Surface::Depth), depth.resolve.WithSurface(Surface::Depth));
  SuspendTargets();
}

void RenderState::Clear(ClearFlags flags, Color color, float depth, uint32_t stencil) {
  if (flags == kClearNone || !ResumeTargets()) return;
  // One bit for each colour attachment: with three of them the mask is (1 << 3) - 1 = 7. They all
  // get the same colour here, unlike in SetTargets.
  ClearCall call{static_cast<uint8_t>(flags & kClearColor ? (1 << m_onDevice.colorCount) - 1 : 0), color};
  if (m_onDevice.depth.view && flags & kClearDepth) call.depth = depth;
  if (m_onDevice.depth.view && flags & kClearStencil) call.stencil = stencil;
  CurrentDevice().Clear(m_onDevice, call);
}

void RenderState::SetViewProjection(const Mat4& view, const Mat4& projection) {
  m_view = view;
  m_projection = projection;
  PublishMatrices();
}

void RenderState::PublishMatrices() {
  // Starts from the projection as it was given, never from an adjusted one, so publishing again
  // does not adjust it twice.
  const Mat4 projection = Graphics::Caps().DeviceProjection(m_projection, m_intoTexture);
  globals.SetMatrix("morva_MatrixV", m_view);
  globals.SetMatrix("morva_MatrixP", projection);
  globals.SetMatrix("morva_MatrixVP", projection * m_view);
}

void RenderState::Draw(const ProceduralDraw& draw) {
  m_procedural.SetMatrix("morva_ObjectToWorld", draw.objectToWorld);
  DrawPasses(m_procedural, draw.material, draw.pass, draw.block, {},
             {.topology = draw.topology, .vertexCount = draw.vertexCount, .instanceCount = draw.instanceCount});
}

void RenderState::Draw(const RendererList& list) {
  const RendererListDesc& desc = list.Desc();
  const bool withLights = desc.perObjectData & PerObject::kLightData;
  // The block for lists without lights never holds morva_LightData, so such a list cannot pass on
  // values left by an earlier one.
  PropertyBlock& object = withLights ? m_listedWithLights : m_listed;
  for (const RendererList::Item& item : list.Items()) {
    const VisibleRenderer& visible = list.RendererOf(item);
    const MeshRenderer& renderer = *visible.renderer;
    if (!renderer.mesh || renderer.mesh->Data().indices.empty()) continue;
    object.SetMatrix("morva_ObjectToWorld", renderer.Owner().LocalToWorld());
    // The mask travels as raw bits. Converting its value to a float would round masks that need
    // more than 24 significant bits.
    object.SetFloat("morva_RenderingLayer", std::bit_cast<float>(renderer.renderingLayerMask));
    // A list that asks for light data needs desc.culling to be set.
    if (withLights) object.SetVector("morva_LightData", desc.culling->IndexRangeOf(item.candidate));
    const MeshData& mesh = CurrentDevice().Prepare(renderer.mesh->Data());
    // A replacement comes with its own pass index, since item.pass was found in the shader of the
    // renderer's own material. The renderer's properties apply either way.
    const Material* replacement = desc.overrideMaterial.Get();
    DrawPasses(object, replacement ? replacement->Data().id : visible.material->id,
               replacement ? desc.overridePass : item.pass, &renderer.properties, desc.stateOverride,
               {.mesh = &mesh,
                .vertexCount = static_cast<int>(mesh.indices.size()),
                .instanceCount = 1,
                .object = renderer.Owner().Name()});
  }
}

void RenderState::DrawPasses(const PropertyBlock& object, ResourceId materialId, int pass, const PropertyBlock* block,
                             const RasterOverride& state, DrawCall call) {
  Device& device = CurrentDevice();
  const MaterialData* material = Resources::Find<MaterialData>(materialId);
  if (!material || !material->shader) return device.Report("a destroyed material or shader is used");
  const ShaderData& shader = material->shader->Data();
  const int passCount = static_cast<int>(shader.passes.size());
  if (pass < -1 || pass >= passCount) return device.Report(Format("\"{0}\" has no pass {1}", shader.name, pass));
  // Follows the checks, so that a rejected draw does not open the targets.
  if (!ResumeTargets()) return;

  call.shader = &device.Prepare(shader);
  call.inputs = {{&object, block, &material->properties, &shader.properties, &globals},
                 {&material->keywords, &keywords}};
  call.viewport = viewport;
  call.scissor = scissor;
  call.depthBias = depthBias;
  call.slopeBias = slopeBias;
  // With three passes, -1 draws 0, 1 and 2, while 1 draws just pass 1.
  for (call.pass = std::max(pass, 0); call.pass < (pass < 0 ? passCount : pass + 1); ++call.pass) {
    call.state = state.AppliedTo(shader.passes[call.pass].state);
    device.Draw(m_onDevice, call);
  }
}

void RenderState::Dispatch(ResourceId shaderId, int kernel, glm::ivec3 groups) {
  Device& device = CurrentDevice();
  const ShaderData* shader = Resources::Find<ShaderData>(shaderId);
  if (!shader) return device.Report("a destroyed shader is dispatched");
  if (kernel < 0 || kernel >= std::ssize(shader->passes)) {
    return device.Report(Format("\"{0}\" has no kernel {1}", shader->name, kernel));
  }
  if (std::min({groups.x, groups.y, groups.z}) < 1) return device.Report("a dispatch has no size");
  device.Dispatch({&device.Prepare(*shader),
                   kernel,
                   {{&shader->properties, &globals}, {&shader->enabledKeywords, &keywords}},
                   groups});
}

void RenderState::Copy(const TextureView& from, const TextureView& to) {
  Device& device = CurrentDevice();
  const DeviceView source = device.Use(from);
  const DeviceView target = device.Use(to);
  if (!source || !target) return device.Report("a copy lacks a texture");
  const int targetSamples = target.texture->spec.samples;
  // The sizes are those of the chosen mips, so mip 1 of a 512 texture fits mip 0 of a 256 one.
  // Samples may go from 4 to 4 or from 4 to 1, but not from 1 to 4 or from 4 to 2.
  if (SizeOf(source) != SizeOf(target) || (targetSamples > 1 && targetSamples != source.texture->spec.samples)) {
    return device.Report(Format("\"{0}\" does not fit \"{1}\"", source.texture->name, target.texture->name));
  }
  device.Copy(source, target);
}

void RenderState::Stretch(const TextureView& from, const TextureView& to) {
  Device& device = CurrentDevice();
  const DeviceView source = device.Use(from);
  const DeviceView target = device.Use(to);
  if (!source || !target) return device.Report("a blit lacks a texture");
  device.Stretch(source, target);
}

void RenderState::GenerateMips(const TextureView& texture) {
  if (const DeviceView view = CurrentDevice().Use(texture)) CurrentDevice().GenerateMips(*view.texture);
}

void RenderState::Upload(const BufferRange& to, Tessaroc::ByteView bytes) {
  Device& device = CurrentDevice();
  if (!to.buffer) return device.Report("an upload lacks a buffer");
  // The number of bytes written comes from the data, not from to.size.
  if (const BufferData* buffer = device.Use(to.Part(0, bytes.size()))) device.Upload(*buffer, to.offset, bytes);
}

void RenderState::CopyBuffer(const BufferRange& from, const BufferRange& to) {
  Device& device = CurrentDevice();
  const BufferData* source = device.Use(from);
  const BufferData* target = device.Use(to.Part(0, from.size));
  if (!source || !target) return device.Report("a copy lacks a buffer");
  device.CopyBuffer(*source, from.offset, *target, to.offset, from.size);
}

BufferRange RenderState::CounterOf(const BufferRange& buffer) const {
  const BufferData* data = Resources::Find<BufferData>(buffer.buffer);
  if (!data || data->kind != BufferKind::Counter) return {};
  BufferRange counter = buffer;
  // The counter lies behind the elements: 100 elements of 16 bytes put it at offset 1600. The
  // offset and size that were passed in are replaced.
  counter.offset = data->ElementBytes();
  counter.size = sizeof(uint32_t);
  return counter;
}

void RenderState::BeginSample(std::string_view name) {
  ++m_openSamples;
  CurrentDevice().BeginSample(name);
}

void RenderState::EndSample() {
  // Keeps the count from falling below zero, which would make Flush miss a sample opened later.
  if (m_openSamples == 0) return CurrentDevice().Report("no sample is open");
  --m_openSamples;
  CurrentDevice().EndSample();
}

void RenderState::Flush() {
  // Goes first so that the resolves of an open pass still happen. It closes the targets too, and
  // the next call then does nothing.
  if (m_inNativePass) EndNativePass();
  SuspendTargets();
  while (m_openSamples > 0) EndSample();
}

}  // namespace Host
