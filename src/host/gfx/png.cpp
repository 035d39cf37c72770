/*
 * Turns pixels that run from the bottom row up into a PNG, packing them to 8 bits a channel first.
 */
#include "host/gfx/png.h"

#include <stb_image_write.h>

namespace Host {

Tessaroc::Bytes EncodePng(glm::ivec2 size, std::span<const Color> pixels) {
  // Multiplied in 64 bits, so a large size cannot overflow and match by accident.
  if (size.x < 1 || size.y < 1 || std::ssize(pixels) != int64_t{size.x} * size.y)
    throw Tessaroc::ArgumentError("the pixels do not fill the image");
  std::vector<uint32_t> packed;
  packed.reserve(pixels.size());
  // PNG starts with the top row, so the last row goes first. The test precedes the decrement
  // because `row` is unsigned.
  for (size_t row = size.y; row-- > 0;) {
    for (const Color& pixel : pixels.subspan(row * size.x, size.x)) packed.push_back(glm::packUnorm4x8(pixel));
  }

  Tessaroc::Bytes png;
  const auto append = [](void* to, void* data, int count) {
    Tessaroc::Append(*static_cast<Tessaroc::Bytes*>(to), {static_cast<uint8_t*>(data), static_cast<size_t>(count)});
  };
  // 4 is the channel count; a stride of 0 means rows without gaps.
  if (!stbi_write_png_to_func(append, &png, size.x, size.y, 4, packed.data(), 0))
    throw Tessaroc::Error("cannot encode the image");
  return png;
}

}  // namespace Host
