#pragma once

#include <memory>
#include <unordered_map>

#include "base/bytes.h"
#include "host/gfx/texture.h"

namespace Host {

/// A TrueType font whose glyphs lie in one texture as distance fields, so that they are sharp at every size.
/// Lengths are in ems.
class Font {
 public:
  struct Glyph {
    float advance = 0;
    Vec2 low{0}, high{0};  ///< Its rectangle, from the pen on the baseline. Empty for a blank.
    Vec2 uvLow{0}, uvHigh{0};
  };

  /// Throws IoError or FormatError.
  explicit Font(const std::string& path);
  ~Font();

  float Ascent() const { return m_ascent; }
  float LineHeight() const { return m_lineHeight; }

  /// Whether the font has a glyph for the character.
  bool Covers(char32_t character) const;

  /// Draws the glyph at its first use. With the texture full it is blank until the next frame.
  const Glyph& Find(char32_t character);

  /// Once a frame, after the frame's glyphs were found. Red is one half on an outline, and more inside.
  Texture& Atlas();

 private:
  struct Face;

  Glyph Draw(char32_t character);

  std::unique_ptr<Face> m_face;
  float m_ascent = 0;
  float m_lineHeight = 0;
  std::unordered_map<char32_t, Glyph> m_glyphs;
  std::vector<Color> m_pixels;
  Texture m_atlas;
  int m_usedCells = 0;
  bool m_changed = true;
  bool m_overflowed = false;
};

}  // namespace Host
