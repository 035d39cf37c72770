/*
 * Keeps a texture's description and pixels in a resource that views refer to by id, and makes the
 * shared one-texel textures on first use. New content goes through SetPixels, which also drops the
 * device's copy and raises the update count. Views find their way back to the Texture through the
 * owner pointer that the constructor sets.
 */
#include "host/gfx/texture.h"

#include <bit>

#include "base/format.h"
#include "host/scene/fields.h"

namespace Host {
namespace {

constexpr ResourceId kBackBuffer{UINT32_MAX, UINT32_MAX};
constexpr int kLargestStoredSide = 4096;

struct BuiltInRecipe {
  const char* name;
  Color color;
  TextureSpec spec;
};

constexpr Color kBlack{0, 0, 0, 1};
// Indexed by BuiltInTexture, so the order here must match that enumeration.
constexpr BuiltInRecipe kRecipes[] = {
    {"Black", kBlack, {}},
    {"White", {1, 1, 1, 1}, {}},
    {"Clear", {0, 0, 0, 0}, {}},
    {"Magenta", {1, 0, 1, 1}, {}},
    {"Black Array", kBlack, {.dimension = TextureDimension::Tex2DArray}},
    {"Black UInt", {0, 0, 0, 0}, {.format = PixelFormat::R32G32B32A32_UInt, .filter = FilterMode::Point}},
    {"Black 3D", kBlack, {.dimension = TextureDimension::Tex3D}},
    {"Black Cube", kBlack, {.dimension = TextureDimension::Cube}},
    {"Far Shadow", {1, 1, 1, 1}, {.format = PixelFormat::None, .depthBits = 16, .shadowMap = true}},
};

struct BuiltIns {
  std::array<std::unique_ptr<Texture>, static_cast<size_t>(BuiltInTexture::Count)> textures;
};

}  // namespace

// Counts halvings of the longer side down to 1: 300 by 20 gives 9 levels (300, 150, 75, 37, 18, 9,
// 4, 2, 1). Slices do not count.
int TextureSpec::MipCount() const {
  return mips ? static_cast<int>(std::bit_width(static_cast<unsigned>(std::max({width, height, 1})))) : 1;
}

Texture::Texture(const TextureSpec& spec, std::string name) {
  m_data->spec = spec;
  m_data->owner = this;
  SetLabel(name);
  SetName(std::move(name));
}

void Texture::SetPixels(std::span<const Color> pixels) {
  const size_t count = static_cast<size_t>(Width()) * Height() * Spec().LayerCount();
  if (pixels.size() != count && pixels.size() != 1) {
    throw Tessaroc::ArgumentError(Tessaroc::Format("expected 1 or {0} pixels, not {1}", count, pixels.size()));
  }
  // The new vector is complete before it replaces the old one, so the span may point into the
  // present pixels, as it does when OnValidate calls this.
  m_data->pixels = pixels.size() == 1 ? std::vector(count, pixels[0]) : std::vector(pixels.begin(), pixels.end());
  ++m_data->updateCount;
  m_data->onDevice.reset();
}

void Texture::Describe(Fields& fields) {
  TextureSpec& spec = m_data->spec;
  fields("width", spec.width)("height", spec.height)("slices", spec.slices)("dimension", spec.dimension);
  fields("format", spec.format)("depthBits", spec.depthBits)("filter", spec.filter)("wrap", spec.wrap);
  fields("mips", spec.mips)("pixels", m_data->pixels);
}

// Describe hands out the fields by reference and checks nothing, so the limits are applied here.
// Passing the pixels through SetPixels spreads a single colour over all texels and rejects a wrong
// count; an empty list stays empty.
void Texture::OnValidate() {
  for (const int side : {Width(), Height(), Spec().slices}) {
    if (side < 1 || side > kLargestStoredSide) throw Tessaroc::ArgumentOutOfRangeError("a side is not 1 to 4096");
  }
  if (!Pixels().empty()) SetPixels(Pixels());
}

TextureView TextureView::BackBuffer() {
  TextureView view;
  view.texture = kBackBuffer;
  return view;
}

// Default means no preference here and keeps the surface that the view already has.
TextureView TextureView::WithSurface(Surface side) const {
  TextureView view = *this;
  if (side != Surface::Default) view.surface = side;
  return view;
}

Ref<Texture> TextureView::Source() const {
  const TextureData* data = Resources::Find<TextureData>(texture);
  return data ? data->owner : nullptr;
}

Texture& GetBuiltInTexture(BuiltInTexture which) {
  // at() throws for Count and beyond, which also protects the unchecked index into kRecipes below.
  std::unique_ptr<Texture>& texture = Tessaroc::Global<BuiltIns>().textures.at(static_cast<size_t>(which));
  if (!texture) {
    const BuiltInRecipe& recipe = kRecipes[static_cast<size_t>(which)];
    texture = std::make_unique<Texture>(recipe.spec, recipe.name);
    texture->SetPixels({&recipe.color, 1});
  }
  return *texture;
}

}  // namespace Host
