/*
 * Carries out draws, kernels, copies, buffer transfers, read-back and presentation on OpenGL ES.
 * Work on targets is bracketed by `BeginTargets`, which builds one framebuffer, and `EndTargets`,
 * which drops it; `Clear` and `Draw` bind it again for themselves in between. `Draw` and
 * `Dispatch` fetch a program variant, bind its inputs and issue the call, or do nothing when the
 * variant failed to compile. Draws, clears and blits mark the textures they write, so that a
 * multisampled one is resolved anew before it is next read through its twin.
 */
#include "backends/gles/gles_device.h"

#include "backends/gles/gl_buffers.h"
#include "backends/gles/gl_state.h"
#include "backends/gles/input_binder.h"
#include "base/format.h"
#include "host/system/console.h"

namespace Host::Gles {

namespace {

// A window's own framebuffer cannot be relied on to encode sRGB.
constexpr const char* kPresentSource = R"(
#ifdef VERTEX
void main() { gl_Position = vec4(gl_VertexID == 1 ? 3 : -1, gl_VertexID == 2 ? 3 : -1, 0, 1); }
#else
uniform sampler2D image;
uniform bool encode;
out vec4 color;
void main() {
  vec3 c = texelFetch(image, ivec2(gl_FragCoord.xy), 0).rgb;
  color = vec4(encode ? mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c)) : c, 1);
}
#endif
)";

std::string GetText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

DeviceCaps ReadCaps() {
  DeviceCaps caps;
  caps.name = GetText(GL_RENDERER);
  caps.vendor = GetText(GL_VENDOR);
  caps.apiVersion = GetText(GL_VERSION);
  caps.maxComputeGroupSize = GetInteger(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS);
  // One texture can have both colour and depth with a single sample count, so the lower limit
  // holds.
  caps.maxSamples = std::min(GetInteger(GL_MAX_COLOR_TEXTURE_SAMPLES), GetInteger(GL_MAX_DEPTH_TEXTURE_SAMPLES));
  // `SelectOutputs` has an array of kMaxColorTargets entries, so a driver's higher limit is cut to
  // that.
  caps.maxColorTargets = std::min(GetInteger(GL_MAX_DRAW_BUFFERS), kMaxColorTargets);
  caps.astc = epoxy_has_gl_extension("GL_KHR_texture_compression_astc_ldr");
  caps.astcHdr = epoxy_has_gl_extension("GL_KHR_texture_compression_astc_hdr");

  using enum PixelFormat;
  // OpenGL ES 3.1 has no image load and store for these formats.
  for (const PixelFormat format :
       {R8_UNorm, R8G8B8A8_SRGB, R16_SFloat, R16G16_SFloat, R32G32_SFloat, B10G11R11_UFloatPack32})
    caps.Forbid(format, FormatUsage::LoadStore);
  if (epoxy_gl_version() >= 32 || epoxy_has_gl_extension("GL_EXT_color_buffer_float")) return caps;
  for (const PixelFormat format : {R16_SFloat, R16G16_SFloat, R16G16B16A16_SFloat, R32_SFloat, R32G32_SFloat,
                                   R32G32B32A32_SFloat, B10G11R11_UFloatPack32})
    caps.Forbid(format, FormatUsage::Render);
  return caps;
}

// Runs inside the GL call that caused the message, as the constructor asks for synchronous output,
// and must make no GL calls itself.
void OnDebugMessage(GLenum source, GLenum, GLuint, GLenum severity, GLsizei, const GLchar* message, const void*) {
  // A failed compilation is reported with the shader's name.
  if (severity == GL_DEBUG_SEVERITY_NOTIFICATION || source == GL_DEBUG_SOURCE_SHADER_COMPILER) return;
  Console::Error(Tessaroc::Format("[gles] {0}", message));
}

class GlesDevice final : public Device {
 public:
  explicit GlesDevice(std::unique_ptr<Context> context);

  void BeginTargets(const DeviceTargets& targets) override;
  void EndTargets(const DeviceTargets& targets) override;
  void Clear(const DeviceTargets& targets, const ClearCall& call) override;
  void Draw(const DeviceTargets& targets, const DrawCall& call) override;
  void Dispatch(const DispatchCall& call) override;
  void Copy(const DeviceView& from, const DeviceView& to) override;
  void Stretch(const DeviceView& from, const DeviceView& to) override;
  void GenerateMips(const TextureData& texture) override;
  void Upload(const BufferData& buffer, size_t offset, Tessaroc::ByteView bytes) override;
  void CopyBuffer(const BufferData& from, size_t fromOffset, const BufferData& to, size_t toOffset,
                  size_t size) override;
  void ReadPixels(const DeviceView& view, std::span<Color> pixels) override;
  void WarmUp(const ShaderData& shader, const KeywordSet& keywords) override;
  void Submit(const PropertyBlock&) override { glFlush(); }
  void Present(const DeviceView& backBuffer) override;
  void Report(const std::string& problem) override { Console::Error("[gles] " + problem); }

 private:
  // `GlTexture::Of`, `GlBuffer::NameOf` and the other casts of `onDevice` are unchecked, so each
  // data type must keep the class that is made for it here.
  std::unique_ptr<DeviceObject> Create(const TextureData& data) override { return std::make_unique<GlTexture>(data); }
  std::unique_ptr<DeviceObject> Create(const BufferData& data) override {
    return std::make_unique<GlBuffer>(data.TotalBytes());
  }
  std::unique_ptr<DeviceObject> Create(const MeshData& data) override { return std::make_unique<GlMesh>(data); }
  std::unique_ptr<DeviceObject> Create(const ShaderData&) override { return std::make_unique<GlShader>(); }

  void BindForWriting(const DeviceTargets& targets, uint8_t outputs);
  void DrawQuads(int quadCount, int instanceCount);

  std::unique_ptr<Context> m_context;  // First, so that it outlives every GL object.
  InputBinder m_binder{*this};
  // Has a value only between `BeginTargets` and `EndTargets`.
  std::optional<FramebufferName> m_framebuffer;
  VertexArrayName m_noVertices;
  std::optional<GlMesh> m_quads;
  int m_quadCount = 0;
  std::optional<GlProgram> m_present;
};

// The context must already be current: `m_noVertices` makes a GL object before this body starts.
GlesDevice::GlesDevice(std::unique_ptr<Context> context) : m_context(std::move(context)) {
  caps = ReadCaps();
  // `Pack` leaves no gaps between rows. With GL's default of 4, an R8 row of 5 pixels would be
  // read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDisable(GL_DITHER);
  if (!epoxy_has_gl_extension("GL_KHR_debug")) return;
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallbackKHR(&OnDebugMessage, nullptr);
}

void GlesDevice::BeginTargets(const DeviceTargets& targets) {
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.emplace());
  const auto attach = [](const DeviceView& view, GLenum attachment) {
    if (view) GlTexture::Of(*view.texture).Attach(GL_FRAMEBUFFER, attachment, view.mip, view.layer);
  };
  for (int i = 0; i < targets.colorCount; ++i) attach(targets.colors[i].view, GL_COLOR_ATTACHMENT0 + i);
  attach(targets.depth.view, GL_DEPTH_ATTACHMENT);
}

void GlesDevice::EndTargets(const DeviceTargets& targets) {
  std::vector<GLenum> discarded;
  for (int i = 0; i < targets.colorCount; ++i) {
    if (targets.colors[i].store == StoreAction::DontCare) discarded.push_back(GL_COLOR_ATTACHMENT0 + i);
  }
  if (targets.depth.store == StoreAction::DontCare)
    discarded.insert(discarded.end(), {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT});
  glBindFramebuffer(GL_FRAMEBUFFER, *m_framebuffer);
  // Tells the driver that these contents may be lost, which can spare a tile-based GPU from
  // storing them. It has to come before the framebuffer is deleted.
  glInvalidateFramebuffer(GL_FRAMEBUFFER, static_cast<GLsizei>(discarded.size()), discarded.data());
  m_framebuffer.reset();
}

void GlesDevice::BindForWriting(const DeviceTargets& targets, uint8_t outputs) {
  // Bound again, because making or resolving a texture since `BeginTargets` changes the binding.
  // Targets are marked as written even when `outputs` masks them out.
  glBindFramebuffer(GL_FRAMEBUFFER, *m_framebuffer);
  SelectOutputs(targets.colorCount, outputs);
  for (const DeviceAttachment& color : targets.Colors()) GlTexture::Of(*color.view.texture).MarkWritten();
  if (targets.depth.view) GlTexture::Of(*targets.depth.view.texture).MarkWritten();
}

void GlesDevice::Clear(const DeviceTargets& targets, const ClearCall& call) {
  // GL's clears obey the selected outputs, the scissor and the depth mask, so what a draw left
  // behind is reset first.
  BindForWriting(targets, call.colorMask);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  for (int i = 0; i < targets.colorCount; ++i) {
    if (!(call.colorMask >> i & 1)) continue;
    const bool integers = targets.colors[i].view.texture->spec.format == PixelFormat::R32G32B32A32_UInt;
    const glm::uvec4 whole = integers ? glm::uvec4(call.color) : glm::uvec4(0);
    // An unsigned integer attachment needs the unsigned call; the colour's components are then
    // converted as numbers, so 3.0 clears to 3.
    integers ? glClearBufferuiv(GL_COLOR, i, &whole.r) : glClearBufferfv(GL_COLOR, i, &call.color.r);
  }
  if (call.depth) glClearBufferfv(GL_DEPTH, 0, &*call.depth);
  if (call.stencil) glClearBufferiv(GL_STENCIL, 0, reinterpret_cast<const GLint*>(&*call.stencil));
}

void GlesDevice::Draw(const DeviceTargets& targets, const DrawCall& call) {
  const GlProgram* program = GlShader::Variant(*this, *call.shader, call.pass, call.inputs);
  if (!program) return;
  // Comes before `BindForWriting`, so that the targets' framebuffer is bound last and a texture
  // resolved meanwhile cannot divert the draw.
  m_binder.Bind(*program, call.inputs);
  BindForWriting(targets, call.state.outputs);
  ApplyRasterState(call);

  if (call.mesh) {
    glBindVertexArray(static_cast<GlMesh&>(*call.mesh->onDevice).layout);
    // For a mesh, `vertexCount` counts indices, which are 32 bits wide and read from the start of
    // the layout's index buffer.
    glDrawElementsInstanced(GL_TRIANGLES, call.vertexCount, GL_UNSIGNED_INT, nullptr, call.instanceCount);
  } else if (call.topology == Topology::Quads) {
    DrawQuads(call.vertexCount / 4, call.instanceCount);
  } else {
    glBindVertexArray(m_noVertices);
    glDrawArraysInstanced(GL_TRIANGLES, 0, call.vertexCount, call.instanceCount);
  }
}

// OpenGL ES has no quads, so each becomes two triangles: quad 1 has the indices 4, 5, 6, 4, 6, 7.
// gl_VertexID is the index, so a shader still sees four numbers per quad. The list is rebuilt only
// for a count above the largest so far; a smaller count uses its front.
void GlesDevice::DrawQuads(int quadCount, int instanceCount) {
  if (quadCount < 1) return;
  if (quadCount > m_quadCount) {
    MeshData indicesOnly;
    for (int quad = 0; quad < quadCount; ++quad) {
      for (const int corner : {0, 1, 2, 0, 2, 3}) indicesOnly.indices.push_back(4 * quad + corner);
    }
    m_quads.emplace(indicesOnly);
    m_quadCount = quadCount;
  }
  glBindVertexArray(m_quads->layout);
  glDrawElementsInstanced(GL_TRIANGLES, 6 * quadCount, GL_UNSIGNED_INT, nullptr, instanceCount);
}

void GlesDevice::Dispatch(const DispatchCall& call) {
  const GlProgram* program = GlShader::Variant(*this, *call.shader, call.kernel, call.inputs);
  if (!program) return;
  m_binder.Bind(*program, call.inputs);
  glDispatchCompute(call.groups.x, call.groups.y, call.groups.z);
  // Without the barrier, later draws, copies or kernels might not see what this one wrote.
  glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

void GlesDevice::Copy(const DeviceView& from, const DeviceView& to) {
  Image source = Image::Of(from);
  const Image target = Image::Of(to);
  if (to.texture->spec.samples > 1) {
    // OpenGL ES blits into nothing that is multisampled.
    if (epoxy_gl_version() < 32) return Report("this driver cannot copy a multisampled texture");
    // Copies sample by sample, so source and target need the same sample count. The zeros are the
    // only level and layer that a multisampled 2D texture has.
    glCopyImageSubData(source.texture->Name(source.depth), source.texture->Target(), 0, 0, 0, 0,
                       target.texture->Name(target.depth), target.texture->Target(), 0, 0, 0, 0, source.size.x,
                       source.size.y, 1);
    return target.texture->MarkWritten();
  }
  // Nor does it change the format while it resolves.
  if (from.texture->spec.format != to.texture->spec.format) source.texture = &source.texture->Resolved();
  // With equal formats, this blit itself resolves a multisampled source.
  Blit(source, target, GL_NEAREST);
}

void GlesDevice::Stretch(const DeviceView& from, const DeviceView& to) {
  Image source = Image::Of(from);
  // A blit cannot scale a multisampled source, so its plain twin is used.
  source.texture = &source.texture->Resolved();
  Blit(source, Image::Of(to), GL_LINEAR);
}

void GlesDevice::GenerateMips(const TextureData& data) {
  const GlTexture& texture = GlTexture::Of(data);
  glActiveTexture(kWorkUnit);
  glBindTexture(texture.Target(), texture.Name(false));
  glGenerateMipmap(texture.Target());
}

void GlesDevice::Upload(const BufferData& buffer, size_t offset, Tessaroc::ByteView bytes) {
  glBindBuffer(GL_COPY_WRITE_BUFFER, GlBuffer::NameOf(buffer));
  // This cannot grow the buffer: offset and length, in bytes, must stay within the size it was
  // created with, or GL writes nothing.
  glBufferSubData(GL_COPY_WRITE_BUFFER, offset, std::ssize(bytes), bytes.data());
}

void GlesDevice::CopyBuffer(const BufferData& from, size_t fromOffset, const BufferData& to, size_t toOffset,
                            size_t size) {
  glBindBuffer(GL_COPY_READ_BUFFER, GlBuffer::NameOf(from));
  glBindBuffer(GL_COPY_WRITE_BUFFER, GlBuffer::NameOf(to));
  glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, fromOffset, toOffset, size);
}

void GlesDevice::ReadPixels(const DeviceView& view, std::span<Color> pixels) {
  // `pixels` keeps its old contents in this case.
  if (view.IsDepth()) return Report("OpenGL ES cannot read depth back");
  Image image = Image::Of(view);
  image.texture = &image.texture->Resolved();
  ReadColors(image, pixels);
}

void GlesDevice::WarmUp(const ShaderData& shader, const KeywordSet& keywords) {
  for (int pass = 0; pass < std::ssize(shader.passes); ++pass) {
    // Passes without a source are skipped, since `Variant` would report them as errors.
    if (shader.passes[pass].source) GlShader::Variant(*this, shader, pass, {.keywords = {&keywords}});
  }
}

void GlesDevice::Present(const DeviceView& backBuffer) {
  if (!m_context->HasScreen()) return;
  // Compiled at the first present. A failure throws here, unlike one in `Variant`.
  if (!m_present) m_present.emplace(kPresentSource, false);
  const TextureSpec& spec = backBuffer.texture->spec;
  PropertyBlock values;
  values.SetTexture("image", TextureView::BackBuffer());
  // Sampling an sRGB texture yields linear values, which the shader has to encode again; other
  // formats pass unchanged.
  values.SetInteger("encode", spec.format == PixelFormat::R8G8B8A8_SRGB);
  m_binder.Bind(*m_present, {.values = {&values}});

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // No scissor is given, so one left on by a draw is switched off.
  ApplyRasterState({.state = {.depthTest = DepthTest::Always, .cull = CullMode::Off},
                    .viewport = {0, 0, static_cast<float>(spec.width), static_cast<float>(spec.height)}});
  glBindVertexArray(m_noVertices);
  // One triangle with the corners (-1, -1), (3, -1) and (-1, 3) covers the whole viewport, whose
  // corner (1, 1) lies on its long edge.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  m_context->Swap();
}

}  // namespace

std::unique_ptr<Device> CreateDevice(std::unique_ptr<Context> context) {
  if (!context) throw Tessaroc::ArgumentNullError("context");
  return std::make_unique<GlesDevice>(std::move(context));
}

}  // namespace Host::Gles
