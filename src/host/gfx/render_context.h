#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "host/gfx/command_buffer.h"
#include "host/gfx/renderer_list.h"

namespace Host {

/// The one ordered stream of all drawing. Every call takes effect at once.
class RenderContext {
 public:
  static RenderContext& Get() { return Tessaroc::Global<RenderContext>(); }

  RenderContext();
  ~RenderContext();

  // What these return lives until the next submit, and reads as empty after it.
  CullingResults& Cull(const CullingParameters& parameters);
  const RendererList& CreateRendererList(const RendererListDesc& desc);

  /// A buffer for asynchronous compute runs in order like any other, which its fences allow.
  void Execute(const CommandBuffer& commands);
  void ExecuteAndClear(CommandBuffer& commands);

  /// Sets the view and projection, "_WorldSpaceCameraPos" and "morva_CameraWorldClipPlanes". It binds no target.
  void SetupCamera(const Camera& camera);
  /// Draws the environment's sky, if it has one, with "morva_SkyInvVP" from clip space to world directions.
  void DrawSky(const Camera& camera);
  void DrawShadows(const ShadowDrawSettings& settings);
  void DrawRenderers(const RendererListDesc& desc);

  /// Closes open samples and native passes, and frees the resources whose owners are gone.
  void Submit();
  /// For the frame loop: the same for whatever was left unsubmitted, without troubling the device.
  void Finish();

  /// Waits for the device. The stored values from the bottom row up; throws ArgumentError for a view of nothing.
  std::vector<Color> ReadPixels(TextureView view);

  /// For a value that is set outside any command buffer.
  PropertyBlock& Globals();
  KeywordSet& Keywords();

 private:
  template <class T>
  struct Reused {
    T& Next() { return used < items.size() ? items[used++] : (++used, items.emplace_back()); }
    void Reset() {
      while (used > 0) items[--used].Clear();
    }

    std::deque<T> items;
    size_t used = 0;
  };

  std::unique_ptr<RenderState> m_state;
  Reused<CullingResults> m_cullings;
  Reused<RendererList> m_lists;
  std::vector<VisibleRenderer> m_casters;
  PropertyBlock m_skyValues;
};

}  // namespace Host
