#pragma once

#include <epoxy/gl.h>

namespace Host::Gles {

// This header and those that include it stay inside the library.

/// Owns a GL object. `Generate` and `Delete` are the addresses of libepoxy's function pointers.
template <auto* Generate, auto* Delete>
class GlName {
 public:
  GlName() { (*Generate)(1, &m_name); }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  ~GlName() { (*Delete)(1, &m_name); }

  operator GLuint() const { return m_name; }

 private:
  GLuint m_name = 0;
};

using BufferName = GlName<&glGenBuffers, &glDeleteBuffers>;
using FramebufferName = GlName<&glGenFramebuffers, &glDeleteFramebuffers>;
using SamplerName = GlName<&glGenSamplers, &glDeleteSamplers>;
using TextureName = GlName<&glGenTextures, &glDeleteTextures>;
using VertexArrayName = GlName<&glGenVertexArrays, &glDeleteVertexArrays>;

inline GLint GetInteger(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

}  // namespace Host::Gles
