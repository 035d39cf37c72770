#pragma once

#include <memory>
#include <vector>

#include "base/data_node.h"
#include "host/gfx/texture.h"

namespace Host {

struct FieldLinks;

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  void Describe(Fields& fields);
};

/// A cubic through its keys, level beyond the first and the last. A file gives the list of keys.
class Curve {
 public:
  /// From (0, 0) straight to (1, 1).
  static Curve Linear() { return Curve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }

  Curve() = default;
  /// In any order.
  explicit Curve(std::vector<CurveKey> keys);

  std::span<const CurveKey> Keys() const { return m_keys; }

  /// 0 without keys.
  float Evaluate(float time) const;

  void Read(const Tessaroc::DataNode& node, const FieldLinks& links);
  static std::string_view FileForm() { return "list of keys {time, value, inTangent, outTangent}"; }

 private:
  std::vector<CurveKey> m_keys;
};

/// A curve over the times 0 to 1 for a shader to look up. Copies are cheap and share the texture. A file gives the list
/// of keys.
class TextureCurve {
 public:
  static constexpr int kResolution = 128;

  /// With `loops`, the last key leads on to the first.
  explicit TextureCurve(Curve curve = {}, float valueWhenEmpty = 0, bool loops = false);

  float Evaluate(float time) const;

  /// One row of one channel. The centres of the first and the last texel hold the values at 0 and at 1.
  const Texture& GetTexture() const;

  void Read(const Tessaroc::DataNode& node, const FieldLinks& links);
  static std::string_view FileForm() { return Curve::FileForm(); }

 private:
  struct Shape {
    Curve curve;
    std::unique_ptr<Texture> texture;
  };

  std::shared_ptr<Shape> m_shape;
  float m_valueWhenEmpty;
  bool m_loops;
};

}  // namespace Host
