#pragma once

#include <optional>

#include "backends/gles/gl_name.h"
#include "host/gfx/device.h"

namespace Host::Gles {

/// The texture unit on which textures are made and filled, so that doing so disturbs no draw.
inline constexpr GLenum kWorkUnit = GL_TEXTURE0 + 47;

/// A texture's colour and depth, which GL keeps apart.
class GlTexture final : public DeviceObject {
 public:
  static GlTexture& Of(const TextureData& texture) { return static_cast<GlTexture&>(*texture.onDevice); }

  /// Changes the framebuffer bindings.
  explicit GlTexture(const TextureData& texture);

  GLenum Target() const { return m_target; }
  GLenum ColorFormat() const;
  /// 0 when the texture lacks that side.
  GLuint Name(bool depth) const;

  /// Attaches nothing when the texture lacks that side.
  void Attach(GLenum framebuffer, GLenum attachment, int mip, int layer) const;

  /// The plain twin of a multisampled texture, brought up to date. Changes the framebuffer bindings.
  GlTexture& Resolved();
  void MarkWritten() { m_twinIsCurrent = false; }

 private:
  explicit GlTexture(const TextureSpec& spec);
  void Allocate(GLuint name, GLenum format) const;
  void Fill(std::span<const Color> pixels) const;
  void ClearDepth() const;

  TextureSpec m_spec;
  GLenum m_target;
  std::optional<TextureName> m_color;
  std::optional<TextureName> m_depth;
  std::unique_ptr<GlTexture> m_twin;
  bool m_twinIsCurrent = false;
};

/// One side of one mip and layer.
struct Image {
  static Image Of(const DeviceView& view);

  GlTexture* texture;
  glm::ivec2 size;
  bool depth = false;
  int mip = 0;
  int layer = 0;
};

// Both change the framebuffer bindings and switch the scissor off.
void Blit(const Image& from, const Image& to, GLenum filter);
void ReadColors(const Image& image, std::span<Color> pixels);

}  // namespace Host::Gles
