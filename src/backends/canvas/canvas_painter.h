#pragma once

#include <deque>
#include <map>

#include "backends/canvas/canvas_mesh.h"
#include "host/gfx/mesh_renderer.h"
#include "host/gfx/render_loop.h"

namespace Host {

/// Turns each frame's draw list into mesh renderers on the layer "UI", for the pipeline to draw with its UI camera.
/// They use the shader "UI/Default", which gets the font's atlas as "_Glyphs".
class CanvasPainter final : public Component {
 public:
  /// From Debian's fonts-wqy-microhei, which covers Chinese too.
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  /// Makes the painter's object, which is kept across scene loads. Throws when the font is missing.
  static Ref<CanvasPainter> Create();

 private:
  /// Neighbouring items that share a material.
  struct Batch {
    Mesh mesh;
    Ref<MeshRenderer> renderer;
  };

  void Paint(RenderContext&, const CameraList&);
  void Fill(size_t index, std::span<const DrawItem> items);
  void WarnOfMissingGlyphs(const DrawItem& item);
  Ref<Material> DefaultMaterial();

  Font m_font{kFontPath};
  std::unique_ptr<Material> m_material;
  std::deque<Batch> m_batches;
  std::map<int64_t, std::string> m_warnedTextBySource;  // By the source's id.
};

}  // namespace Host
