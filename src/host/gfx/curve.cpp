/*
 * Evaluates keyed cubic curves and bakes them into a one-row texture on demand. Curve keeps its
 * keys sorted, which its search depends on, and TextureCurve wraps one in a shape shared between
 * copies.
 */
#include "host/gfx/curve.h"

#include <algorithm>

#include "host/scene/fields.h"

namespace Host {
namespace {

// Adds the last key one lap earlier and the first one lap later. Keys at 0.2 and 0.9 gain
// neighbours at -0.1 and 1.2, so the stretch across the seam is interpolated like the rest.
Curve WithNeighbouringLaps(const Curve& curve) {
  std::vector<CurveKey> keys(curve.Keys().begin(), curve.Keys().end());
  if (keys.empty()) return {};
  CurveKey before = keys.back();
  CurveKey after = keys.front();
  before.time -= 1;
  after.time += 1;
  keys.insert(keys.begin(), before);
  keys.push_back(after);
  return Curve(std::move(keys));
}

}  // namespace

void CurveKey::Describe(Fields& fields) {
  fields("time", time)("value", value)("inTangent", inTangent)("outTangent", outTangent);
}

Curve::Curve(std::vector<CurveKey> keys) : m_keys(std::move(keys)) {
  // Stable, so keys with equal times keep their given order and form a step.
  std::ranges::stable_sort(m_keys, {}, &CurveKey::time);
}

float Curve::Evaluate(float time) const {
  if (m_keys.empty()) return 0;
  // Finds the first key strictly later than the time, so the span below can't be 0 even where keys
  // coincide.
  const auto to = std::ranges::upper_bound(m_keys, time, {}, &CurveKey::time);
  if (to == m_keys.begin()) return m_keys.front().value;
  if (to == m_keys.end()) return m_keys.back().value;

  const CurveKey& from = to[-1];
  const float span = to->time - from.time;
  const float t = (time - from.time) / span;
  const float rest = 1 - t;
  // Cubic Hermite form. On the linear curve at 0.25 the values give 0.15625 and the tangents
  // 0.09375, together 0.25.
  return std::lerp(from.value, to->value, t * t * (3 - 2 * t)) +
         span * t * rest * (rest * from.outTangent - t * to->inTangent);
}

void Curve::Read(const Tessaroc::DataNode& node, const FieldLinks& links) {
  std::vector<CurveKey> keys;
  Detail::ReadField(keys, node, links);
  *this = Curve(std::move(keys));
}

TextureCurve::TextureCurve(Curve curve, float valueWhenEmpty, bool loops)
    : m_shape(std::make_shared<Shape>()), m_valueWhenEmpty(valueWhenEmpty), m_loops(loops) {
  m_shape->curve = loops ? WithNeighbouringLaps(curve) : std::move(curve);
}

float TextureCurve::Evaluate(float time) const {
  return m_shape->curve.Keys().empty() ? m_valueWhenEmpty : m_shape->curve.Evaluate(time);
}

const Texture& TextureCurve::GetTexture() const {
  if (!m_shape->texture) {
    std::array<Color, kResolution> pixels;
    // Dividing by 127 puts texel 0 at time 0 and texel 127 at time 1.
    for (int i = 0; i < kResolution; ++i) pixels[i] = {Evaluate(i / (kResolution - 1.f)), 0, 0, 1};
    m_shape->texture =
        std::make_unique<Texture>(TextureSpec{.width = kResolution, .format = PixelFormat::R16_SFloat}, "Curve");
    m_shape->texture->SetPixels(pixels);
  }
  return *m_shape->texture;
}

// Makes a new shape, so earlier copies keep the old curve and texture.
void TextureCurve::Read(const Tessaroc::DataNode& node, const FieldLinks& links) {
  Curve curve;
  curve.Read(node, links);
  *this = TextureCurve(std::move(curve), m_valueWhenEmpty, m_loops);
}

}  // namespace Host
