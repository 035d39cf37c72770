#pragma once

#include <list>
#include <map>
#include <string>

#include "backends/gles/gl_name.h"
#include "host/gfx/device.h"

namespace Host::Gles {

/// A linked program and what it declares.
class GlProgram {
 public:
  /// A number, vector or matrix, or an array of them.
  struct Uniform {
    PropertyId id;
    GLenum type;
    int count;
    int place;   ///< The location, or in a block the offset.
    int stride;  ///< Between the elements, in a block.
  };

  /// A sampler, or for a kernel an image.
  struct TextureSlot {
    PropertyId id;
    GLenum type;
    int unit;
    std::optional<FilterMode> filter;
  };

  struct Block {
    PropertyId id;
    GLenum target;
    int binding;
    int size;
    std::vector<Uniform> members;
    BufferName ownBuffer;  ///< For when no buffer has the block's name.
  };

  /// The source is compiled with VERTEX and with FRAGMENT defined, or as a kernel with COMPUTE. Throws Error with the
  /// compiler's words.
  GlProgram(const std::string& source, bool kernel, std::span<const ShaderBinding> reads = {});
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram() { glDeleteProgram(name); }

  GLuint name;
  std::vector<Uniform> uniforms;
  std::vector<TextureSlot> samplers;
  std::vector<TextureSlot> images;
  std::list<Block> blocks;

 private:
  void ReflectBlocks(GLenum kind, GLenum target);
  void ReflectUniform(int index, std::span<const ShaderBinding> reads);
};

/// The variants of a shader, each compiled at its first use.
class GlShader final : public DeviceObject {
 public:
  /// Null for a variant that does not compile, which is reported once.
  static GlProgram* Variant(Device& device, const ShaderData& shader, int pass, const ShaderInputs& inputs);

 private:
  std::map<std::pair<int, std::vector<bool>>, std::unique_ptr<GlProgram>> m_variants;
};

/// The target that a sampler of this type reads; 0 for a type that is no sampler.
GLenum SamplerTarget(GLenum type);

}  // namespace Host::Gles
