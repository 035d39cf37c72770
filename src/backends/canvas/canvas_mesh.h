#pragma once

#include "backends/canvas/font.h"
#include "host/gfx/mesh.h"
#include "host/ui/graphics.h"

namespace Host {

/// The triangles of draw items, with positions in clip space and colours in the active colour space.
///
/// Of a fill, `uv` is the place from the rectangle's centre and `normal` its half size and corner radius. Of a glyph,
/// `uv` lies in the font's atlas and `normal.z` is -1.
struct CanvasMesh {
  void Add(const DrawItem& item, Font& font);

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};

}  // namespace Host
