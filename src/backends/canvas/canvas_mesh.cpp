/*
 * Turns draw items into triangles for one mesh. A fill becomes one quad, and a text is broken into
 * lines and becomes one quad for each glyph. Both go through AddQuad, which takes them from the
 * item's frame to clip space.
 */
#include "backends/canvas/canvas_mesh.h"

#include "base/utf8.h"
#include "host/gfx/render_settings.h"
#include "host/system/screen.h"

namespace Host {

namespace {

struct Quad {
  Vec2 low, high;
  Vec2 uvLow, uvHigh;
  Vec3 shape;
  Color bottom, top;
};

void AddQuad(CanvasMesh& mesh, const UiFrame& frame, const Quad& quad) {
  const auto first = static_cast<uint32_t>(mesh.vertices.size());
  // The corners go round the quad, so that the two triangles below share the diagonal from 0 to 2.
  for (const Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
    const Vec2 pixel = TransformPoint(frame.toScreen, Vec3(glm::mix(quad.low, quad.high, corner), 0));
    // On a screen 800 pixels wide, pixel 600 becomes 600 / 800 * 2 - 1 = 0.5.
    mesh.vertices.push_back({Vec3(pixel / Vec2(Screen::Size()) * 2.0f - 1.0f, 0), quad.shape,
                             glm::mix(quad.uvLow, quad.uvHigh, corner),
                             Graphics::SrgbToActiveSpace(corner.y == 0 ? quad.bottom : quad.top)});
  }
  for (const uint32_t corner : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(first + corner);
}

/// Takes the next line off `text`. It breaks at a line end, else at the last blank that fits, else between two glyphs.
std::u32string_view TakeLine(std::u32string_view& text, float room, Font& font) {
  size_t end = 0;
  for (; end < text.size() && text[end] != U'\n'; ++end) {
    room -= font.Find(text[end]).advance;
    // The first glyph is taken even if it is too wide; otherwise the caller's loop would never
    // end.
    if (room >= 0 || end == 0) continue;
    // With room for four glyphs of equal width, "ab cd" overflows at index 4 and breaks at the
    // blank at 2. Without a blank, rfind gives npos and the minimum keeps end.
    end = std::min(end, text.rfind(U' ', end));
    break;
  }
  const std::u32string_view line = text.substr(0, end);
  const bool atSeparator = end < text.size() && (text[end] == U' ' || text[end] == U'\n');
  // The blank or line end at the break is dropped and belongs to neither line.
  text.remove_prefix(end + atSeparator);
  return line;
}

void AddText(CanvasMesh& mesh, const DrawItem& item, Font& font) {
  const std::u32string characters = Tessaroc::Utf8::Decode(item.text);
  // Measured in font sizes, as glyph advances are, and scaled back when the quads are added.
  const Vec2 room = item.frame.size / item.fontSize;
  std::vector<std::u32string_view> lines;
  for (std::u32string_view rest = characters; !rest.empty();) lines.push_back(TakeLine(rest, room.x, font));

  // Centres the block: with a height of 4 and two lines of height 1, its top is at 3, and the
  // first baseline lies one ascent lower.
  float baseline = (room.y + font.LineHeight() * lines.size()) / 2 - font.Ascent();
  for (const std::u32string_view line : lines) {
    float spare = room.x;
    for (const char32_t character : line) spare -= font.Find(character).advance;
    // An alignment value of 0, 1 or 2 puts none, half or all of the spare room before the line.
    Vec2 pen(spare * static_cast<int>(item.alignment) / 2, baseline);
    for (const char32_t character : line) {
      const Font::Glyph& glyph = font.Find(character);
      AddQuad(mesh, item.frame,
              {(pen + glyph.low) * item.fontSize,
               (pen + glyph.high) * item.fontSize,
               glyph.uvLow,
               glyph.uvHigh,
               {0, 0, -1},
               item.color,
               item.color});
      pen.x += glyph.advance;
    }
    baseline -= font.LineHeight();
  }
}

}  // namespace

void CanvasMesh::Add(const DrawItem& item, Font& font) {
  if (item.fontSize > 0) return AddText(*this, item, font);
  const Vec2 half = item.frame.size / 2.0f;
  // Limits the radius to half the shorter side: a 100 by 40 box that asks for 30 gets 20.
  const float radius = std::max(0.0f, std::min({item.cornerRadius, half.x, half.y}));
  AddQuad(*this, item.frame, {Vec2(0), item.frame.size, -half, half, {half, radius}, item.bottomColor, item.color});
}

}  // namespace Host
