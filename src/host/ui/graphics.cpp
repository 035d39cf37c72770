/*
 * Fills in draw items from the fields of images and texts. BuildDrawList sets frame and colours
 * first, and each Paint then adds what its kind needs and tells whether to keep the item.
 */
#include "host/ui/graphics.h"

#include "host/scene/fields.h"

namespace Host {

void Graphic::Describe(Fields& fields) { fields("color", color)("takesHits", takesHits); }

bool Image::Paint(DrawItem& item) const {
  // Without a second colour, both ends are equal and the fill is plain.
  item.bottomColor = bottomColor.value_or(color);
  item.cornerRadius = cornerRadius;
  item.material = OwnMaterial();
  return true;
}

void Image::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields("bottomColor", bottomColor)("cornerRadius", cornerRadius);
}

bool Text::Paint(DrawItem& item) const {
  item.text = text;
  item.fontSize = fontSize;
  item.alignment = alignment;
  // A font size of 0 would mark the item as a filled rectangle, so such a text is dropped.
  return !text.empty() && fontSize > 0;
}

void Text::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields("text", text)("fontSize", fontSize)("alignment", alignment);
}

}  // namespace Host
