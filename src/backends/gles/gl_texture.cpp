/*
 * Keeps a texture's colour and depth as separate GL textures and moves pixels in and out of them.
 * The constructors allocate fixed storage, then fill the colour and clear the depth. Blits and
 * reads go through short-lived framebuffers, to which `Attach` connects one mip and layer. A
 * multisampled texture can also get a single-sampled twin: `MarkWritten` makes it stale, and
 * `Resolved` blits into it again when it is next needed.
 */
#include "backends/gles/gl_texture.h"

namespace Host::Gles {

namespace {

struct FormatRow {
  PixelFormat format;
  GLenum internal;
  GLenum layout;
  int channels;
  GLenum type;
};

constexpr FormatRow kFormats[] = {
    {PixelFormat::R8_UNorm, GL_R8, GL_RED, 1, GL_UNSIGNED_BYTE},
    {PixelFormat::R8G8B8A8_UNorm, GL_RGBA8, GL_RGBA, 4, GL_UNSIGNED_BYTE},
    {PixelFormat::R8G8B8A8_SRGB, GL_SRGB8_ALPHA8, GL_RGBA, 4, GL_UNSIGNED_BYTE},
    {PixelFormat::R16_SFloat, GL_R16F, GL_RED, 1, GL_FLOAT},
    {PixelFormat::R16G16_SFloat, GL_RG16F, GL_RG, 2, GL_FLOAT},
    {PixelFormat::R16G16B16A16_SFloat, GL_RGBA16F, GL_RGBA, 4, GL_FLOAT},
    {PixelFormat::R32_SFloat, GL_R32F, GL_RED, 1, GL_FLOAT},
    {PixelFormat::R32G32_SFloat, GL_RG32F, GL_RG, 2, GL_FLOAT},
    {PixelFormat::R32G32B32A32_SFloat, GL_RGBA32F, GL_RGBA, 4, GL_FLOAT},
    {PixelFormat::R32G32B32A32_UInt, GL_RGBA32UI, GL_RGBA_INTEGER, 4, GL_UNSIGNED_INT},
    {PixelFormat::B10G11R11_UFloatPack32, GL_R11F_G11F_B10F, GL_RGB, 3, GL_FLOAT},
};

// Searches the column that `member` names: `ColorFormat` and `Fill` look a row up by `format`,
// `ReadColors` by `internal`.
const FormatRow& RowOf(const auto& value, auto member) {
  const FormatRow* row = std::ranges::find(kFormats, value, member);
  if (row == std::end(kFormats)) throw Tessaroc::ArgumentError("the texture has no colour format that GL knows");
  return *row;
}

GLenum DepthFormat(int bits) {
  // 0 bits also give the 16-bit format, the only one of the three without stencil; `Attach`
  // depends on that.
  return bits <= 16 ? GL_DEPTH_COMPONENT16 : bits <= 24 ? GL_DEPTH24_STENCIL8 : GL_DEPTH32F_STENCIL8;
}

GLenum TargetOf(const TextureSpec& spec) {
  // Indexed by the spec's dimension, so the order has to follow that enum.
  constexpr GLenum kTargets[] = {GL_TEXTURE_2D, GL_TEXTURE_2D_ARRAY, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP};
  return spec.samples > 1 ? GL_TEXTURE_2D_MULTISAMPLE : kTargets[static_cast<int>(spec.dimension)];
}

Tessaroc::Bytes Pack(std::span<const Color> pixels, const FormatRow& row) {
  Tessaroc::Bytes bytes;
  for (const Color& pixel : pixels) {
    for (int i = 0; i < row.channels; ++i) {
      if (row.type == GL_UNSIGNED_BYTE) {
        // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
        bytes.push_back(static_cast<uint8_t>(std::clamp(pixel[i], 0.0f, 1.0f) * 255 + 0.5f));
      } else {
        // Half and packed float formats are sent as 32-bit floats too, and GL converts them.
        Tessaroc::AppendLittleEndian(
            bytes, row.type == GL_FLOAT ? std::bit_cast<uint32_t>(pixel[i]) : static_cast<uint32_t>(pixel[i]));
      }
    }
  }
  return bytes;
}

void Bind(GLenum binding, GLuint framebuffer, const Image& image) {
  glBindFramebuffer(binding, framebuffer);
  image.texture->Attach(binding, image.depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0, image.mip, image.layer);
}

template <class Texel>
void ReadAs(glm::ivec2 size, GLenum layout, GLenum type, float scale, std::span<Color> pixels) {
  // `pixels` must hold size.x * size.y entries, since GL writes that many texels whatever the
  // buffer's length.
  std::vector<Texel> texels(pixels.size());
  glReadPixels(0, 0, size.x, size.y, layout, type, texels.data());
  std::ranges::transform(texels, pixels.begin(), [=](Texel texel) { return Color(texel) / scale; });
}

}  // namespace

GlTexture::GlTexture(const TextureSpec& spec) : m_spec(spec), m_target(TargetOf(spec)) {
  if (spec.format != PixelFormat::None) Allocate(m_color.emplace(), ColorFormat());
  // A spec with neither colour nor depth bits still gets a 16-bit depth side, so that there is
  // something to attach.
  if (spec.depthBits > 0 || !m_color) Allocate(m_depth.emplace(), DepthFormat(spec.depthBits));
}

GlTexture::GlTexture(const TextureData& texture) : GlTexture(texture.spec) {
  if (m_color && m_spec.samples == 1 && !texture.pixels.empty()) Fill(texture.pixels);
  if (m_depth) ClearDepth();
}

GLenum GlTexture::ColorFormat() const { return RowOf(m_spec.format, &FormatRow::format).internal; }

GLuint GlTexture::Name(bool depth) const {
  const std::optional<TextureName>& side = depth ? m_depth : m_color;
  return side ? static_cast<GLuint>(*side) : 0;
}

void GlTexture::Allocate(GLuint name, GLenum format) const {
  glActiveTexture(kWorkUnit);
  glBindTexture(m_target, name);
  if (m_target == GL_TEXTURE_2D_MULTISAMPLE) {
    glTexStorage2DMultisample(m_target, m_spec.samples, format, m_spec.width, m_spec.height, GL_TRUE);
  } else if (m_target == GL_TEXTURE_2D || m_target == GL_TEXTURE_CUBE_MAP) {
    glTexStorage2D(m_target, m_spec.MipCount(), format, m_spec.width, m_spec.height);
  } else {
    glTexStorage3D(m_target, m_spec.MipCount(), format, m_spec.width, m_spec.height, m_spec.slices);
  }
  // An integer texture counts as complete, also for image stores, only with the point filter.
  if (format != GL_RGBA32UI || m_spec.samples > 1) return;
  glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GlTexture::Fill(std::span<const Color> pixels) const {
  const FormatRow& row = RowOf(m_spec.format, &FormatRow::format);
  const Tessaroc::Bytes bytes = Pack(pixels, row);
  // Bound again, because allocating the depth side may have replaced the binding on the work unit,
  // which `Allocate` left active.
  glBindTexture(m_target, *m_color);
  if (m_target == GL_TEXTURE_2D_ARRAY || m_target == GL_TEXTURE_3D) {
    glTexSubImage3D(m_target, 0, 0, 0, 0, m_spec.width, m_spec.height, m_spec.slices, row.layout, row.type,
                    bytes.data());
  } else {
    const GLenum first = m_target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP_POSITIVE_X;
    const int faces = m_target == GL_TEXTURE_2D ? 1 : 6;
    for (int face = 0; face < faces; ++face) {
      // The faces follow each other in `bytes`. A 2 by 2 cube map in RGBA8 has 96 bytes, so face 2
      // starts at 96 / 6 * 2 = 32.
      glTexSubImage2D(first + face, 0, 0, 0, m_spec.width, m_spec.height, row.layout, row.type,
                      &bytes[bytes.size() / faces * face]);
    }
  }
  if (m_spec.MipCount() > 1) glGenerateMipmap(m_target);
}

void GlTexture::ClearDepth() const {
  constexpr float kFar = 1;
  const FramebufferName framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // New storage has undefined contents, hence the clear. The scissor and the depth mask limit
  // clears as well, so settings left by a draw could keep parts of it from being cleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  for (int layer = 0; layer < m_spec.LayerCount(); ++layer) {
    Attach(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, 0, layer);
    glClearBufferfv(GL_DEPTH, 0, &kFar);
  }
}

void GlTexture::Attach(GLenum framebuffer, GLenum attachment, int mip, int layer) const {
  const bool depth = attachment == GL_DEPTH_ATTACHMENT;
  // Formats with stencil attach both at once, so 24 bits use the depth-stencil point and 16 bits
  // the plain depth point.
  if (depth && DepthFormat(m_spec.depthBits) != GL_DEPTH_COMPONENT16) attachment = GL_DEPTH_STENCIL_ATTACHMENT;
  if (m_target == GL_TEXTURE_2D_ARRAY || m_target == GL_TEXTURE_3D) {
    glFramebufferTextureLayer(framebuffer, attachment, Name(depth), mip, layer);
  } else {
    // The cube faces are consecutive targets, so layer 2 is +Y. A plain or multisampled 2D texture
    // ignores `layer`.
    const GLenum face = m_target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + layer : m_target;
    glFramebufferTexture2D(framebuffer, attachment, face, Name(depth), mip);
  }
}

GlTexture& GlTexture::Resolved() {
  if (m_spec.samples == 1) return *this;
  if (!m_twin) {
    TextureSpec plain = m_spec;
    plain.samples = 1;
    m_twin.reset(new GlTexture(plain));
  }
  // The flag is set before the blits and survives them, as their `MarkWritten` call goes to the
  // twin and not to this texture.
  if (std::exchange(m_twinIsCurrent, true)) return *m_twin;
  for (const bool depth : {false, true}) {
    if (Name(depth)) Blit({this, m_spec.MipSize(0), depth}, {m_twin.get(), m_spec.MipSize(0), depth}, GL_NEAREST);
  }
  return *m_twin;
}

Image Image::Of(const DeviceView& view) {
  return {&GlTexture::Of(*view.texture), view.texture->spec.MipSize(view.mip), view.IsDepth(), view.mip, view.layer};
}

void Blit(const Image& from, const Image& to, GLenum filter) {
  const FramebufferName source, target;
  Bind(GL_READ_FRAMEBUFFER, source, from);
  Bind(GL_DRAW_FRAMEBUFFER, target, to);
  glDisable(GL_SCISSOR_TEST);
  // GL refuses linear filtering for depth, so `filter` counts for colour only.
  glBlitFramebuffer(0, 0, from.size.x, from.size.y, 0, 0, to.size.x, to.size.y,
                    from.depth ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT, from.depth ? GL_NEAREST : filter);
  to.texture->MarkWritten();
}

void ReadColors(const Image& image, std::span<Color> pixels) {
  const FramebufferName framebuffer;
  Bind(GL_READ_FRAMEBUFFER, framebuffer, image);
  // Four channels are read in each case, since OpenGL ES guarantees such layouts. An R8 texel of
  // 51 arrives as 51, 0, 0, 255 and becomes 0.2, 0, 0, 1.
  const GLenum type = RowOf(image.texture->ColorFormat(), &FormatRow::internal).type;
  if (type == GL_UNSIGNED_BYTE) return ReadAs<glm::u8vec4>(image.size, GL_RGBA, type, 255, pixels);
  if (type == GL_UNSIGNED_INT) return ReadAs<glm::uvec4>(image.size, GL_RGBA_INTEGER, type, 1, pixels);
  ReadAs<Color>(image.size, GL_RGBA, type, 1, pixels);
}

}  // namespace Host::Gles
