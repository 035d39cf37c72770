#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "host/gfx/pixel_format.h"
#include "host/gfx/resource.h"
#include "host/scene/asset.h"
#include "host/system/math.h"

namespace Host {

BOOST_DEFINE_ENUM_CLASS(TextureDimension, Tex2D, Tex2DArray, Tex3D, Cube)
BOOST_DEFINE_ENUM_CLASS(FilterMode, Point, Bilinear, Trilinear)
BOOST_DEFINE_ENUM_CLASS(WrapMode, Repeat, Clamp, Mirror)

enum class CubeFace : int8_t { Unknown = -1, PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

/// Which side of a texture with both colour and depth is meant. Default is its colour, or its depth if it has none.
enum class Surface : int8_t { Default, Color, Depth, Stencil };

struct TextureSpec {
  int width = 1;
  int height = 1;
  int slices = 1;  ///< Of an array or a 3D texture.
  TextureDimension dimension = TextureDimension::Tex2D;
  PixelFormat format = PixelFormat::R8G8B8A8_UNorm;  ///< None for depth alone.
  int depthBits = 0;
  int samples = 1;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
  bool mips = false;
  bool autoMips = false;  ///< The chain is generated whenever the texture stops being a target.
  bool randomWrite = false;
  bool shadowMap = false;  ///< Sampled with comparison.
  bool bindMultisampled = false;
  int anisotropy = 1;
  float mipBias = 0;

  int MipCount() const;
  int LayerCount() const { return dimension == TextureDimension::Cube ? 6 : slices; }
  glm::ivec2 MipSize(int mip) const { return {std::max(width >> mip, 1), std::max(height >> mip, 1)}; }
};

class Texture;

struct TextureData : Resource {
  TextureSpec spec;
  /// The top mip, layer after layer, each from its bottom row up, as stored: an sRGB format is not converted. Empty for
  /// a texture that only the device writes.
  std::vector<Color> pixels;
  uint32_t updateCount = 0;
  bool isBackBuffer = false;
  Texture* owner = nullptr;
};

/// An image, a render target or both. A file gives the fields of TextureSpec and "pixels".
class Texture final : public DataAsset {
 public:
  explicit Texture(const TextureSpec& spec = {}, std::string name = {});
  ~Texture() override { m_data->owner = nullptr; }

  const TextureSpec& Spec() const { return m_data->spec; }
  int Width() const { return Spec().width; }
  int Height() const { return Spec().height; }
  ResourceId Handle() const { return m_data->id; }

  /// One colour for each texel, in the order of TextureData::pixels, or one for all. Throws on any other count.
  void SetPixels(std::span<const Color> pixels);
  std::span<const Color> Pixels() const { return m_data->pixels; }

  /// Moves whenever the content is replaced, so that a copy can tell it is out of date.
  uint32_t UpdateCount() const { return m_data->updateCount; }

  /// What devices call it; at first its name.
  const std::string& Label() const { return m_data->name; }
  void SetLabel(std::string_view label) { m_data->name = label; }

  void Describe(Fields& fields) override;
  void OnValidate() override;

 private:
  Owned<TextureData> m_data;
};

/// One mip, face and slice of a texture, or of the back buffer. The default names nothing.
struct TextureView {
  TextureView() = default;
  TextureView(const Texture& whole) : texture(whole.Handle()) {}
  TextureView(const Ref<Texture>& whole) : texture(whole ? whole->Handle() : ResourceId()) {}

  /// The screen's colour and depth in one.
  static TextureView BackBuffer();

  TextureView WithSurface(Surface side) const;

  /// Empty for the back buffer and for a destroyed texture.
  Ref<Texture> Source() const;

  explicit operator bool() const { return static_cast<bool>(texture); }
  bool operator==(const TextureView&) const = default;

  ResourceId texture;
  int16_t mip = 0;
  int16_t slice = 0;
  CubeFace face = CubeFace::Unknown;
  Surface surface = Surface::Default;
};

/// Textures of one texel. FarShadow is a depth texture that shadows nothing.
enum class BuiltInTexture { Black, White, Clear, Magenta, BlackArray, BlackUInt, Black3D, BlackCube, FarShadow, Count };
Texture& GetBuiltInTexture(BuiltInTexture which);

}  // namespace Host
