/*
 * Draws characters into a grid of fixed cells in a pixel array in memory and uploads that array as
 * the atlas texture. `Find` serves cached glyphs and calls `Draw` for new ones, which takes the
 * next free cell. `Atlas` has to run after the frame's `Find` calls: it uploads what they drew and
 * only then empties a grid that ran full, which also ends the references that `Find` gave out.
 */
#include "backends/canvas/font.h"

#include <stb_truetype.h>

#include "base/file.h"

namespace Host {

namespace {

constexpr float kPixelsPerEm = 36;
constexpr int kPadding = 4;
constexpr int kCell = 48;
constexpr int kCellsPerRow = 21;
constexpr int kSide = kCell * kCellsPerRow;

}  // namespace

struct Font::Face {
  Tessaroc::Bytes file;
  stbtt_fontinfo info{};
  float emsPerUnit = 0;
};

Font::Font(const std::string& path)
    : m_face(std::make_unique<Face>(Face{Tessaroc::ReadFile(path)})),
      m_pixels(kSide * kSide, Color(0)),
      m_atlas({.width = kSide, .height = kSide, .format = PixelFormat::R8_UNorm}, "Glyphs") {
  constexpr size_t kHeaderSize = 16;
  const uint8_t* bytes = m_face->file.data();
  // The offset lookup reads up to 16 bytes, so a shorter file is refused first. `info` keeps
  // pointing into `file`, which is why both live in one heap object.
  const int offset = m_face->file.size() < kHeaderSize ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
  if (offset < 0 || !stbtt_InitFont(&m_face->info, bytes, offset)) throw Tessaroc::FormatError(path + " is no font");

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&m_face->info, &ascent, &descent, &gap);
  m_face->emsPerUnit = stbtt_ScaleForMappingEmToPixels(&m_face->info, 1);
  m_ascent = ascent * m_face->emsPerUnit;
  m_lineHeight = (ascent - descent + gap) * m_face->emsPerUnit;
}

Font::~Font() = default;

bool Font::Covers(char32_t character) const { return stbtt_FindGlyphIndex(&m_face->info, character) != 0; }

const Font::Glyph& Font::Find(char32_t character) {
  const auto found = m_glyphs.find(character);
  return found != m_glyphs.end() ? found->second : m_glyphs[character] = Draw(character);
}

Font::Glyph Font::Draw(char32_t character) {
  int advance = 0;
  stbtt_GetCodepointHMetrics(&m_face->info, character, &advance, nullptr);
  Glyph glyph{advance * m_face->emsPerUnit};
  if (m_usedCells == kCellsPerRow * kCellsPerRow) {
    m_overflowed = true;
    return glyph;
  }

  glm::ivec2 drawn(0), topLeft(0);
  // 128 marks the outline, and each pixel of distance changes the value by 128 / 4 = 32, so it
  // reaches 0 at the outer edge of the padding.
  uint8_t* field = stbtt_GetCodepointSDF(&m_face->info, kPixelsPerEm * m_face->emsPerUnit, character, kPadding, 128,
                                         128.0f / kPadding, &drawn.x, &drawn.y, &topLeft.x, &topLeft.y);
  // A blank such as a space takes no cell and keeps only its advance.
  if (!field) return glyph;
  const glm::ivec2 size = glm::min(drawn, kCell);
  const glm::ivec2 cell = glm::ivec2(m_usedCells % kCellsPerRow, m_usedCells / kCellsPerRow) * kCell;
  // stb_truetype gives the top row first, while the atlas has the bottom row first. With a size.y
  // of 40, row 0 lands in the cell's row 39.
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x)
      m_pixels[(cell.y + size.y - 1 - y) * kSide + cell.x + x].r = field[y * drawn.x + x] / 255.0f;
  }
  stbtt_FreeSDF(field, nullptr);
  ++m_usedCells;
  m_changed = true;

  glyph.low = Vec2(topLeft.x, -topLeft.y - size.y) / kPixelsPerEm;
  glyph.high = glyph.low + Vec2(size) / kPixelsPerEm;
  glyph.uvLow = Vec2(cell) / float{kSide};
  glyph.uvHigh = Vec2(cell + size) / float{kSide};
  return glyph;
}

Texture& Font::Atlas() {
  if (std::exchange(m_changed, false)) m_atlas.SetPixels(m_pixels);
  if (std::exchange(m_overflowed, false)) {
    m_glyphs.clear();
    std::ranges::fill(m_pixels, Color(0));
    m_usedCells = 0;
  }
  return m_atlas;
}

}  // namespace Host
