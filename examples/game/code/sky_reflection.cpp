/*
 * Computes a cube map texel by texel from three colours and hands it to components on the same
 * object. OnCreate walks the six faces, turns each texel into a direction with Through and colours
 * it with At, which looks only at how steeply that direction points up or down.
 */
#include "sky_reflection.h"

#include "host/gfx/environment.h"
#include "host/scene/fields.h"

namespace Game {
namespace {

using Host::Vec3;

/// The direction through a texel of a cube's face, for s and t from -1 to 1 along its stored rows and columns.
Vec3 Through(int face, float s, float t) {
  switch (face) {
    case 0:
      return {1, -t, -s};
    case 1:
      return {-1, -t, s};
    case 2:
      return {s, 1, t};
    case 3:
      return {s, -1, -t};
    case 4:
      return {s, -t, 1};
    default:
      return {-s, -t, -1};
  }
}

}  // namespace

void SkyReflection::Describe(Host::Fields& fields) {
  fields("zenith", zenith)("horizon", horizon)("sea", sea)("size", size);
}

Host::Color SkyReflection::At(Vec3 direction) const {
  const float up = glm::normalize(direction).y;
  // The sea colour is complete from a height of -1/6 down; -0.1 gives a mix of 0.6. Both branches
  // give the plain horizon at 0, so no seam shows.
  if (up < 0) return glm::mix(horizon, sea, std::min(1.f, -up * 6));
  return glm::mix(horizon, zenith, std::pow(up, 0.6f));
}

void SkyReflection::OnCreate() {
  m_cube = std::make_unique<Host::Texture>(
      Host::TextureSpec{.width = size, .height = size, .dimension = Host::TextureDimension::Cube}, "Sky Reflection");
  std::vector<Host::Color> pixels;
  pixels.reserve(6 * size * size);
  for (int face = 0; face < 6; ++face) {
    for (int row = 0; row < size; ++row) {
      for (int column = 0; column < size; ++column) {
        // Adding half a texel samples its middle: with size 16, columns 0 and 15 give -0.9375 and
        // 0.9375.
        pixels.push_back(At(Through(face, (column + 0.5f) * 2 / size - 1, (row + 0.5f) * 2 / size - 1)));
      }
    }
  }
  m_cube->SetPixels(pixels);
  if (const auto probe = Owner().GetComponent<Host::ReflectionProbe>()) probe->texture = m_cube.get();
  if (const auto environment = Owner().GetComponent<Host::Environment>()) {
    environment->settings.reflection = m_cube.get();
  }
}

}  // namespace Game
