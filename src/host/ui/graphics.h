#pragma once

#include <boost/describe/enum.hpp>
#include <memory>
#include <optional>
#include <string>

#include "host/scene/asset.h"
#include "host/scene/component.h"
#include "host/ui/ui_rect.h"

namespace Host {

BOOST_DEFINE_ENUM_CLASS(TextAlignment, Left, Centre, Right)

/// One thing to draw: a filled rectangle, or with a font size a text, wrapped in the rectangle and centred vertically.
struct DrawItem {
  UiFrame frame;
  Color color{1};        ///< sRGB, with straight alpha. The group alphas are already in it.
  Color bottomColor{1};  ///< A fill runs from `color` at the top to this.
  float cornerRadius = 0;
  Ref<Asset> material;  ///< Empty for the default.

  std::string text;
  float fontSize = 0;
  TextAlignment alignment = TextAlignment::Centre;

  Ref<Component> source;  ///< The graphic or immediate window that made it.
};

/// Something on a canvas that fills its object's rectangle, and that the pointer can hit there.
class Graphic : public Component {
 public:
  Color color{1};
  bool takesHits = true;

  /// Completes `item`, whose frame and colours are set. False when there is nothing to draw.
  virtual bool Paint(DrawItem& item) const = 0;

  void Describe(Fields& fields) override;
};

class Image final : public Graphic {
 public:
  std::optional<Color> bottomColor;
  float cornerRadius = 0;

  /// A material that this image owns, in place of the default; null for none.
  Ref<Asset> OwnMaterial() const { return m_material.get(); }
  void SetOwnMaterial(std::unique_ptr<Asset> material) { m_material = std::move(material); }

  bool Paint(DrawItem& item) const override;
  void Describe(Fields& fields) override;

 private:
  std::unique_ptr<Asset> m_material;
};

class Text final : public Graphic {
 public:
  std::string text;
  float fontSize = 24;
  TextAlignment alignment = TextAlignment::Centre;

  bool Paint(DrawItem& item) const override;
  void Describe(Fields& fields) override;
};

}  // namespace Host
