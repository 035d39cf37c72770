/*
 * Draws the user interface through ordinary mesh renderers on a hidden object. At the beginning of
 * each frame it builds the draw list anew, cuts it into runs of one material and fills a batch for
 * each. Batches are kept from frame to frame, and those not needed are switched off.
 */
#include "backends/canvas/canvas_painter.h"

#include "base/format.h"
#include "base/utf8.h"
#include "host/system/console.h"
#include "host/system/package.h"
#include "host/ui/draw_list.h"

namespace Host {

Ref<CanvasPainter> CanvasPainter::Create() {
  const auto object = SceneObject::Create("__CanvasPainter");
  object->SetHidden(true);
  // A negative layer, as for a name that is not found, becomes layer 0.
  object->SetLayer(std::max(Package::LayerByName("UI"), 0));
  object->KeepAcrossScenes();
  const auto painter = object->AddComponent<CanvasPainter>();
  Graphics::Events().beginFrame.Add({painter.Get(), &CanvasPainter::Paint});
  return painter;
}

void CanvasPainter::Paint(RenderContext&, const CameraList&) {
  const std::vector<DrawItem> items = BuildDrawList();
  size_t used = 0;
  for (auto first = items.begin(); first != items.end();) {
    // Only neighbours are joined, so that items keep their order: materials A, A, B, A make three
    // batches.
    const auto last =
        std::find_if(first, items.end(), [&](const DrawItem& item) { return item.material != first->material; });
    // The exchange yields the old start of the run and moves first to its end, ready for the next
    // turn.
    Fill(used++, {std::exchange(first, last), last});
  }
  Texture& atlas = m_font.Atlas();
  for (size_t i = 0; i < m_batches.size(); ++i) {
    m_batches[i].renderer->SetEnabled(i < used);
    m_batches[i].renderer->properties.SetTexture("_Glyphs", atlas);
  }
}

void CanvasPainter::Fill(size_t index, std::span<const DrawItem> items) {
  // The vertices are in clip space, so the mesh is in view wherever the camera stands.
  constexpr Bounds kEverywhere{Vec3(0), Vec3(1e6f)};
  // Paint counts up from 0, so the index is at most one past the batches there are.
  if (index == m_batches.size()) m_batches.emplace_back().renderer = Owner().AddComponent<MeshRenderer>();
  Batch& batch = m_batches[index];

  CanvasMesh triangles;
  for (const DrawItem& item : items) {
    WarnOfMissingGlyphs(item);
    triangles.Add(item, m_font);
  }
  batch.mesh.SetTriangles(std::move(triangles.vertices), std::move(triangles.indices));
  batch.mesh.SetLocalBounds(kEverywhere);

  // The run shares one material and is never empty, so its first item speaks for all.
  const Ref<Material> own = items.front().material.As<Material>();
  batch.renderer->mesh = &batch.mesh;
  batch.renderer->material = own ? own : DefaultMaterial();
  // Later runs sort higher, which keeps them on top of earlier ones.
  batch.renderer->sortingOrder = static_cast<int16_t>(index);
  batch.renderer->castShadows = false;
}

/// Once for each text that a graphic shows, so that a text that changes is checked again.
void CanvasPainter::WarnOfMissingGlyphs(const DrawItem& item) {
  if (item.text.empty() || !item.source) return;
  const std::u32string characters = Tessaroc::Utf8::Decode(item.text);
  // Characters below the blank, such as line ends, need no glyph.
  const auto missing = std::ranges::find_if(characters, [&](char32_t c) { return c >= U' ' && !m_font.Covers(c); });
  if (missing == characters.end()) return;
  std::string& warned = m_warnedTextBySource[item.source->Id()];
  // Stores the new text and compares the old one, so a text that stays on screen does not warn on
  // each frame.
  if (std::exchange(warned, item.text) == item.text) return;
  Console::Warning(Tessaroc::Format("\"{0}\" shows a text that the font cannot draw, from U+{1:04X} on: \"{2}\"",
                                    item.source->Owner().Path(), static_cast<uint32_t>(*missing), item.text));
}

Ref<Material> CanvasPainter::DefaultMaterial() {
  // Made on first use and then shared; as long as none could be made, each call tries again.
  if (!m_material) m_material = Material::TryCreate(Shader::Find("UI/Default"), "the canvas");
  return m_material.get();
}

}  // namespace Host
