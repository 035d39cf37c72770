/*
 * Makes a program current and fills its uniforms, blocks, samplers and images from a set of named
 * inputs. Bind walks the four lists of the program and looks up each entry by its id. Plain
 * uniforms and block members go through the same conversion into 32-bit words, staged in m_words,
 * which every use clears and refills. A texture that is absent or does not suit its sampler gives
 * way to a built-in one. Sampler objects are set up once per distinct state and then reused.
 */
#include "backends/gles/input_binder.h"

#include "backends/gles/gl_buffers.h"

namespace Host::Gles {

namespace {

struct Shape {
  int components;
  GLenum scalar;
};

// GL_BOOL maps to one GL_INT because OpenGL ES loads boolean uniforms through the integer calls. A
// type outside the table throws, so later code can rely on a shape of 1 to 4 components, or 16 for
// a matrix.
Shape ShapeOf(GLenum type) {
  constexpr std::pair<GLenum, Shape> kShapes[] = {
      {GL_FLOAT, {1, GL_FLOAT}},
      {GL_FLOAT_VEC2, {2, GL_FLOAT}},
      {GL_FLOAT_VEC3, {3, GL_FLOAT}},
      {GL_FLOAT_VEC4, {4, GL_FLOAT}},
      {GL_FLOAT_MAT4, {16, GL_FLOAT}},
      {GL_INT, {1, GL_INT}},
      {GL_INT_VEC2, {2, GL_INT}},
      {GL_INT_VEC3, {3, GL_INT}},
      {GL_INT_VEC4, {4, GL_INT}},
      {GL_BOOL, {1, GL_INT}},
      {GL_UNSIGNED_INT, {1, GL_UNSIGNED_INT}},
      {GL_UNSIGNED_INT_VEC2, {2, GL_UNSIGNED_INT}},
      {GL_UNSIGNED_INT_VEC3, {3, GL_UNSIGNED_INT}},
      {GL_UNSIGNED_INT_VEC4, {4, GL_UNSIGNED_INT}},
  };
  for (const auto& [known, shape] : kShapes) {
    if (known == type) return shape;
  }
  throw Tessaroc::ArgumentError("a shader declares a uniform of a type that no value has");
}

/// Writes the elements `stride` words apart, over zeros. Floats keep their bit patterns.
void Convert(const ShaderValue& value, Shape shape, int count, int stride, std::span<uint32_t> words) {
  // Words per element on the input side, which may differ from what the shader declares.
  const int given = value.kind == ValueKind::Matrix ? 16 : value.kind == ValueKind::Vector ? 4 : 1;
  const bool givenAsFloats = value.kind != ValueKind::Integer;
  // Neither kind holds numbers, so the zeros that the caller prepared stay.
  if (value.kind == ValueKind::Texture || value.kind == ValueKind::Buffer) return;
  // Limits the count to whole elements that the value holds: 40 bytes of vectors are 10 words, so
  // 2 elements, and the last 2 words are ignored.
  count = std::min(count, static_cast<int>(value.bytes.size() / sizeof(uint32_t) / given));

  for (int element = 0; element < count; ++element) {
    // The shorter side decides. A vector given to a vec3 drops its fourth word, and a single
    // number given to a vec4 fills only the first component.
    for (int i = 0; i < std::min(given, shape.components); ++i) {
      auto word = Tessaroc::ReadLittleEndian<uint32_t>(value.bytes, (element * given + i) * sizeof(uint32_t));
      // Truncates towards zero, so 2.7 becomes 2. The step through int64_t keeps negative numbers
      // defined: -1.0 becomes 0xFFFFFFFF, which an int uniform reads as -1.
      if (givenAsFloats && shape.scalar != GL_FLOAT)
        word = static_cast<uint32_t>(static_cast<int64_t>(std::bit_cast<float>(word)));
      // The word is taken as signed before it becomes a float, so 0xFFFFFFFF arrives as -1.0.
      if (!givenAsFloats && shape.scalar == GL_FLOAT)
        word = std::bit_cast<uint32_t>(static_cast<float>(static_cast<int>(word)));
      words[element * stride + i] = word;
    }
  }
}

bool Compares(GLenum samplerType) {
  return samplerType == GL_SAMPLER_2D_SHADOW || samplerType == GL_SAMPLER_2D_ARRAY_SHADOW;
}
bool ReadsIntegers(GLenum samplerType) {
  return samplerType == GL_UNSIGNED_INT_SAMPLER_2D || samplerType == GL_UNSIGNED_INT_SAMPLER_3D;
}

/// A multisampled texture also fits a plain sampler, through its resolved twin.
bool Fits(const DeviceView& view, GLenum samplerType) {
  // Comes first because the next lines dereference the texture.
  if (!view) return false;
  const GlTexture& texture = GlTexture::Of(*view.texture);
  const GLenum wanted = SamplerTarget(samplerType);
  // A depth view never counts as integers, whatever the colour format of its texture.
  const bool holdsIntegers = !view.IsDepth() && view.texture->spec.format == PixelFormat::R32G32B32A32_UInt;
  // Name gives 0 where the texture lacks the wanted colour or depth image, which rejects it here.
  // Integer textures must meet integer samplers, since OpenGL ES leaves the result of a mismatch
  // undefined.
  return (texture.Target() == wanted || (texture.Target() == GL_TEXTURE_2D_MULTISAMPLE && wanted == GL_TEXTURE_2D)) &&
         texture.Name(view.IsDepth() || Compares(samplerType)) && holdsIntegers == ReadsIntegers(samplerType);
}

}  // namespace

void InputBinder::Bind(const GlProgram& program, const ShaderInputs& inputs) {
  const auto viewOf = [&](PropertyId id) {
    const std::optional<ShaderValue> value = inputs.Find(id);
    return value ? m_device.Use(value->AsTexture()) : DeviceView();
  };
  // Must precede BindUniform, because the glUniform calls write to the current program.
  glUseProgram(program.name);
  for (const GlProgram::Uniform& uniform : program.uniforms) BindUniform(uniform, inputs.Find(uniform.id));
  for (const GlProgram::Block& block : program.blocks) BindBlock(block, inputs);
  for (const GlProgram::TextureSlot& slot : program.samplers) BindSampler(slot, viewOf(slot.id));
  for (const GlProgram::TextureSlot& slot : program.images) BindImage(slot, viewOf(slot.id));
}

void InputBinder::BindUniform(const GlProgram::Uniform& uniform, const std::optional<ShaderValue>& value) {
  const Shape shape = ShapeOf(uniform.type);
  // A program keeps its uniforms between draws, so an absent value is uploaded as zeros rather
  // than skipped. Elements are packed tightly: four vec3 take 12 words.
  m_words.assign(uniform.count * shape.components, 0);
  if (value) Convert(*value, shape, uniform.count, shape.components, m_words);

  const auto* floats = reinterpret_cast<const GLfloat*>(m_words.data());
  const auto* integers = reinterpret_cast<const GLint*>(m_words.data());
  // Leaves before the tables below, which have four entries and are indexed by components - 1; a
  // matrix would index entry 15.
  if (uniform.type == GL_FLOAT_MAT4) return glUniformMatrix4fv(uniform.place, uniform.count, GL_FALSE, floats);
  if (shape.scalar == GL_UNSIGNED_INT)
    return std::array{glUniform1uiv, glUniform2uiv, glUniform3uiv, glUniform4uiv}[shape.components - 1](
        uniform.place, uniform.count, m_words.data());
  if (shape.scalar == GL_INT)
    return std::array{glUniform1iv, glUniform2iv, glUniform3iv, glUniform4iv}[shape.components - 1](
        uniform.place, uniform.count, integers);
  std::array{glUniform1fv, glUniform2fv, glUniform3fv, glUniform4fv}[shape.components - 1](uniform.place, uniform.count,
                                                                                           floats);
}

void InputBinder::BindBlock(const GlProgram::Block& block, const ShaderInputs& inputs) {
  const std::optional<ShaderValue> whole = inputs.Find(block.id);
  const BufferRange range = whole ? whole->AsBuffer() : BufferRange();
  // A buffer given under the block's own id replaces the single members. An empty range falls
  // through to them, because glBindBufferRange rejects a size of 0.
  if (const BufferData* buffer = m_device.Use(range); buffer && range.size > 0) {
    return glBindBufferRange(block.target, block.binding, GlBuffer::NameOf(*buffer), range.offset, range.size);
  }

  m_words.assign(block.size / sizeof(uint32_t), 0);
  for (const GlProgram::Uniform& member : block.members) {
    const std::optional<ShaderValue> value = inputs.Find(member.id);
    // Places and strides are in bytes and are divided by 4 to count words. A member at byte 32
    // with stride 16 starts at word 8, and its second element at word 12. Padding and members
    // without a value stay zero.
    if (value)
      Convert(*value, ShapeOf(member.type), member.count, member.stride / 4,
              std::span(m_words).subspan(member.place / 4));
  }
  // Binding to the indexed point also binds the general target, which is where glBufferData
  // writes. The other way round, the data would land in whichever buffer was bound before.
  glBindBufferBase(block.target, block.binding, block.ownBuffer);
  glBufferData(block.target, block.size, m_words.data(), GL_STREAM_DRAW);
}

void InputBinder::BindSampler(const GlProgram::TextureSlot& slot, DeviceView view) {
  // The view is taken by value so that it can be replaced here. It may still be empty afterwards,
  // and then name and sampler stay 0 and clear the unit.
  if (!Fits(view, slot.type)) view = Fallback(slot.type);
  const GLenum target = SamplerTarget(slot.type);
  GLuint name = 0;
  GLuint sampler = 0;
  if (view) {
    const TextureSpec& spec = view.texture->spec;
    GlTexture& texture = GlTexture::Of(*view.texture);
    const bool compare = Compares(slot.type);
    // Only a multisampling sampler takes the texture itself; others read the resolved one.
    // Comparing samplers need the depth image even if the view is of colour.
    name = (target == GL_TEXTURE_2D_MULTISAMPLE ? texture : texture.Resolved()).Name(view.IsDepth() || compare);
    // OpenGL ES filters neither integers nor depth that it does not compare.
    const bool unfiltered = ReadsIntegers(slot.type) || (view.IsDepth() && !compare);
    // A filter declared by the slot overrides the texture's own and brings clamping with it, so
    // the texture's wrap mode then has no effect.
    sampler = Sampler({unfiltered ? FilterMode::Point : slot.filter.value_or(spec.filter),
                       slot.filter ? WrapMode::Clamp : spec.wrap, spec.MipCount() > 1, compare});
  }
  // glBindTexture acts on the active unit, whereas glBindSampler takes the unit number itself.
  glActiveTexture(GL_TEXTURE0 + slot.unit);
  glBindTexture(target, name);
  glBindSampler(slot.unit, sampler);
}

void InputBinder::BindImage(const GlProgram::TextureSlot& slot, const DeviceView& view) {
  // Returns without touching the image unit, so an earlier binding there remains.
  if (!view || view.IsDepth()) return m_device.Report("a kernel writes to an image that is not set");
  const GlTexture& texture = GlTexture::Of(*view.texture);
  // Binds one mip level with all its layers, so a kernel can write to a whole array or volume.
  glBindImageTexture(slot.unit, texture.Name(false), view.mip, GL_TRUE, 0, GL_READ_WRITE, texture.ColorFormat());
}

DeviceView InputBinder::Fallback(GLenum samplerType) {
  using enum BuiltInTexture;
  constexpr std::pair<GLenum, BuiltInTexture> kFallbacks[] = {
      {GL_SAMPLER_2D, Black},       {GL_SAMPLER_2D_ARRAY, BlackArray},       {GL_SAMPLER_3D, Black3D},
      {GL_SAMPLER_CUBE, BlackCube}, {GL_UNSIGNED_INT_SAMPLER_2D, BlackUInt}, {GL_SAMPLER_2D_SHADOW, FarShadow}};
  for (const auto& [type, texture] : kFallbacks) {
    if (type == samplerType) return m_device.Use(GetBuiltInTexture(texture));
  }
  // Other types that the table lacks, such as GL_UNSIGNED_INT_SAMPLER_3D, get an empty view.
  if (samplerType != GL_SAMPLER_2D_ARRAY_SHADOW) return {};
  // Created at the first need and kept as long as the binder. It has depth but no colour, as a
  // comparing sampler reads depth.
  if (!m_farShadowArray)
    m_farShadowArray = std::make_unique<Texture>(
        TextureSpec{.dimension = TextureDimension::Tex2DArray, .format = PixelFormat::None, .depthBits = 16});
  return m_device.Use(*m_farShadowArray);
}

GLuint InputBinder::Sampler(const SamplerKey& key) {
  // Both tables are indexed by the enum's numeric value, so their order must follow WrapMode and
  // FilterMode.
  constexpr GLint kWraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
  constexpr GLint kMipFilters[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
  // Adds an entry only for a new key; a known key returns before any parameter is set again.
  const auto [entry, isNew] = m_samplers.try_emplace(key);
  const GLuint sampler = entry->second;
  if (!isNew) return sampler;

  const GLint filter = key.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
  // Magnification never uses mips and takes the plain filter. Without mips minification must do
  // the same, because a mipmap filter on a texture with an incomplete mip chain reads as black.
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, key.mips ? kMipFilters[static_cast<int>(key.filter)] : filter);
  for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
    glSamplerParameteri(sampler, axis, kWraps[static_cast<int>(key.wrap)]);
  glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, key.compare ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
  return sampler;
}

}  // namespace Host::Gles
