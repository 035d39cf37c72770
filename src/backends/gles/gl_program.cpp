/*
 * Compiles shader variants on demand and records what each linked program declares, so that inputs
 * can be matched by name. `GlShader::Variant` looks the pass and keywords up in a cache; on a miss
 * it joins defines, includes and the pass's source, and `GlProgram` links that text and reflects
 * it. Compile and link failures travel as exceptions up to `Variant`, which reports them and keeps
 * a null entry.
 */
#include "backends/gles/gl_program.h"

#include "base/format.h"
#include "base/scope_exit.h"
#include "base/text.h"

namespace Host::Gles {

using Tessaroc::Format;

namespace {

// The version line must come first in the text, so this goes before the defines. GLSL ES gives
// many of these types no default precision in a fragment shader, and a declaration without one
// would not compile.
std::string Preamble(const char* stage) {
  std::string text = Format("#version 310 es\n#define {0}\n", stage);
  for (const char* type :
       {"float", "int", "sampler2D", "sampler3D", "samplerCube", "sampler2DArray", "sampler2DMS", "sampler2DShadow",
        "sampler2DArrayShadow", "usampler2D", "usampler3D", "image2D", "image3D", "uimage2D", "uimage3D"}) {
    text += Format("precision highp {0};\n", type);
  }
  return text;
}

void AttachStage(GLuint program, GLenum kind, const char* stage, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  // Deleting an attached shader only marks it; GL frees it along with the program.
  const Tessaroc::ScopeExit release([&] { glDeleteShader(shader); });
  const std::string text = Preamble(stage) + source;
  const char* pointer = text.c_str();
  glShaderSource(shader, 1, &pointer, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return glAttachShader(program, shader);
  char log[4096];
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  throw Tessaroc::Error(Format("{0}: {1}", stage, log));
}

GLuint Link(const std::string& source, bool kernel) {
  GLuint program = glCreateProgram();
  const Tessaroc::ScopeExit releaseUnlessReturned([&] { glDeleteProgram(program); });
  if (kernel) {
    AttachStage(program, GL_COMPUTE_SHADER, "COMPUTE", source);
  } else {
    AttachStage(program, GL_VERTEX_SHADER, "VERTEX", source);
    AttachStage(program, GL_FRAGMENT_SHADER, "FRAGMENT", source);
  }
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  // The exchange leaves 0 behind, which glDeleteProgram ignores, so the guard frees the program
  // only when linking failed or an exception leaves.
  if (linked) return std::exchange(program, 0);
  char log[4096];
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  throw Tessaroc::Error(log);
}

int CountOf(GLuint program, GLenum kind) {
  GLint count = 0;
  glGetProgramInterfaceiv(program, kind, GL_ACTIVE_RESOURCES, &count);
  return count;
}

int Property(GLuint program, GLenum kind, int index, GLenum property) {
  GLint value = 0;
  glGetProgramResourceiv(program, kind, index, 1, &property, 1, nullptr, &value);
  return value;
}

/// An array's name comes without its "[0]".
std::string NameOf(GLuint program, GLenum kind, int index) {
  char text[256];
  glGetProgramResourceName(program, kind, index, sizeof text, nullptr, text);
  const std::string name = text;
  return name.ends_with("[0]") ? name.substr(0, name.size() - 3) : name;
}

bool IsImage(GLenum type) { return type >= GL_IMAGE_2D && type <= GL_UNSIGNED_INT_IMAGE_2D_ARRAY; }

/// Errors name the includes as sources 1, 2, ... and the pass's own as source 0.
std::string VariantSource(const ShaderData& shader, const ShaderPass& pass, const std::vector<bool>& enabled) {
  // Defines come before the includes, so that these can test them. `enabled` runs parallel to the
  // shader's keywords.
  std::string source;
  for (size_t i = 0; i < enabled.size(); ++i) {
    if (enabled[i]) source += Format("#define {0}\n", shader.keywords[i]);
  }
  for (const std::string& define : pass.defines) source += Format("#define {0}\n", define);
  for (int number = 0; const Ref<FileAsset>& include : shader.includes)
    source += Format("#line 1 {0}\n{1}\n", ++number, include->Text());
  return source + Format("#line 1 0\n{0}\n", pass.source->Text());
}

}  // namespace

// `ReflectUniform` also uses this to tell samplers from other uniforms, so a type added here
// starts to take a texture unit.
GLenum SamplerTarget(GLenum type) {
  switch (type) {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_UNSIGNED_INT_SAMPLER_2D:
      return GL_TEXTURE_2D;
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_ARRAY_SHADOW:
      return GL_TEXTURE_2D_ARRAY;
    case GL_SAMPLER_3D:
    case GL_UNSIGNED_INT_SAMPLER_3D:
      return GL_TEXTURE_3D;
    case GL_SAMPLER_CUBE:
      return GL_TEXTURE_CUBE_MAP;
    case GL_SAMPLER_2D_MULTISAMPLE:
      return GL_TEXTURE_2D_MULTISAMPLE;
    default:
      return 0;
  }
}

GlProgram::GlProgram(const std::string& source, bool kernel, std::span<const ShaderBinding> reads)
    : name(Link(source, kernel)) {
  // Uniform blocks come first, so that a member's block index is its block's place in the list.
  ReflectBlocks(GL_UNIFORM_BLOCK, GL_UNIFORM_BUFFER);
  ReflectBlocks(GL_SHADER_STORAGE_BLOCK, GL_SHADER_STORAGE_BUFFER);
  for (int i = 0, count = CountOf(name, GL_UNIFORM); i < count; ++i) ReflectUniform(i, reads);
}

void GlProgram::ReflectBlocks(GLenum kind, GLenum target) {
  for (int i = 0, count = CountOf(name, kind); i < count; ++i) {
    // Uniform block i gets binding i. A storage block keeps the binding from its layout qualifier,
    // as OpenGL ES has no call to change it.
    if (kind == GL_UNIFORM_BLOCK) glUniformBlockBinding(name, i, i);
    blocks.emplace_back(NameOf(name, kind, i), target, Property(name, kind, i, GL_BUFFER_BINDING),
                        Property(name, kind, i, GL_BUFFER_DATA_SIZE));
  }
}

void GlProgram::ReflectUniform(int index, std::span<const ShaderBinding> reads) {
  const auto property = [&](GLenum which) { return Property(name, GL_UNIFORM, index, which); };
  const std::string uniform = NameOf(name, GL_UNIFORM, index);
  const auto type = static_cast<GLenum>(property(GL_TYPE));
  const int location = property(GL_LOCATION);
  // A uniform outside any block has the index -1.
  if (const int block = property(GL_BLOCK_INDEX); block >= 0) {
    // A block with an instance name gives its members' names after its own and a dot; they take values without it.
    const std::string prefix = NameOf(name, GL_UNIFORM_BLOCK, block) + ".";
    // In a block with the instance prefix "Light.", the uniform "Light.color" becomes "color".
    const std::string member = uniform.starts_with(prefix) ? uniform.substr(prefix.size()) : uniform;
    std::next(blocks.begin(), block)
        ->members.push_back({member, type, property(GL_ARRAY_SIZE), property(GL_OFFSET), property(GL_ARRAY_STRIDE)});
  } else if (SamplerTarget(type)) {
    const auto read = std::ranges::find(reads, uniform, &ShaderBinding::name);
    // The unit is the sampler's place in the list: the first gets 0, the second 1. A filter is set
    // only where `reads` has an entry of that name.
    samplers.push_back(
        {uniform, type, static_cast<int>(samplers.size()), read == reads.end() ? std::nullopt : read->filter});
    glProgramUniform1i(name, location, samplers.back().unit);
  } else if (IsImage(type)) {
    // OpenGL ES fixes an image's unit in the shader's layout qualifier, so it is read here rather
    // than assigned.
    glGetUniformiv(name, location, &images.emplace_back(uniform, type).unit);
  } else {
    uniforms.push_back({uniform, type, property(GL_ARRAY_SIZE), location});
  }
}

GlProgram* GlShader::Variant(Device& device, const ShaderData& shader, int pass, const ShaderInputs& inputs) {
  std::vector<bool> enabled;
  for (const std::string& keyword : shader.keywords) enabled.push_back(inputs.IsEnabled(keyword));
  // With keywords A and B of which only B is on, pass 0 has the key {0, {false, true}}. The entry
  // starts as null and stays so after a failure, so later calls return null without another
  // attempt.
  const auto [variant, isNew] = static_cast<GlShader&>(*shader.onDevice).m_variants.try_emplace({pass, enabled});
  if (!isNew) return variant->second.get();

  const ShaderPass& wanted = shader.passes[pass];
  try {
    if (!wanted.source) throw Tessaroc::Error("it has no source");
    const std::string source = VariantSource(shader, wanted, enabled);
    // A pass whose own text contains "local_size_x" is built as a kernel; the includes are not
    // searched for it.
    variant->second =
        std::make_unique<GlProgram>(source, Tessaroc::Contains(wanted.source->Text(), "local_size_x"), wanted.reads);
  } catch (const Tessaroc::Error& error) {
    device.Report(Format("pass {0} of \"{1}\": {2}", pass, shader.name, error.what()));
  }
  return variant->second.get();
}

}  // namespace Host::Gles
