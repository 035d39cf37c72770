#include "blot_texture.h"

#include <glm/gtc/noise.hpp>

#include "base/errors.h"
#include "host/scene/fields.h"

namespace Game {

void BlotTexture::Describe(Host::Fields& fields) {
  fields("material", material)("property", property)("size", size)("seed", seed);
}

void BlotTexture::OnCreate() {
  if (!material) throw Tessaroc::ArgumentNullError("a blot needs a material");
  m_texture = std::make_unique<Host::Texture>(Host::TextureSpec{.width = size, .height = size}, "Blot");
  std::vector<Host::Color> pixels;
  pixels.reserve(size * size);
  const Host::Vec2 offset(seed * 7.13f, seed * 3.71f);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Host::Vec2 place = (Host::Vec2(column, row) + 0.5f) / float(size) * 2.f - 1.f;
      const float ragged = 0.25f * glm::perlin(place * 3.f + offset);
      const float alpha = glm::smoothstep(1.f, 0.55f, glm::length(place) + ragged);
      const float mottle = 0.8f + 0.2f * glm::perlin(place * 9.f - offset);
      pixels.emplace_back(mottle, mottle, mottle, alpha);
    }
  }
  m_texture->SetPixels(pixels);
  material->Properties().SetTexture(property, *m_texture);
}

}  // namespace Game
