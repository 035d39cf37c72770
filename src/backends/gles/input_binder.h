#pragma once

#include "backends/gles/gl_program.h"
#include "backends/gles/gl_texture.h"

namespace Host::Gles {

/// Gives a program its values by name, converted to the types that it declares. What has no value reads as zeros, a
/// black texture or a shadow map that shadows nothing.
class InputBinder {
 public:
  explicit InputBinder(Device& device) : m_device(device) {}

  /// Makes the program current. Changes the framebuffer bindings.
  void Bind(const GlProgram& program, const ShaderInputs& inputs);

 private:
  struct SamplerKey {
    FilterMode filter;
    WrapMode wrap;
    bool mips;
    bool compare;
    auto operator<=>(const SamplerKey&) const = default;
  };

  void BindUniform(const GlProgram::Uniform& uniform, const std::optional<ShaderValue>& value);
  void BindBlock(const GlProgram::Block& block, const ShaderInputs& inputs);
  void BindSampler(const GlProgram::TextureSlot& slot, DeviceView view);
  void BindImage(const GlProgram::TextureSlot& slot, const DeviceView& view);
  DeviceView Fallback(GLenum samplerType);
  GLuint Sampler(const SamplerKey& key);

  Device& m_device;
  std::map<SamplerKey, SamplerName> m_samplers;
  std::unique_ptr<Texture> m_farShadowArray;
  std::vector<uint32_t> m_words;
};

}  // namespace Host::Gles
