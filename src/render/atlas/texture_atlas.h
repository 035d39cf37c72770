#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/gfx/material.h"
#include "render/graph/array_lru.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

class RenderGraph;

/// Keeps copies of textures in the slots of one texture, and reuses the least recently requested slot.
class TextureAtlas {
 public:
  virtual ~TextureAtlas() = default;

  const std::string& Name() const { return m_name; }
  /// Empty before EnsureValid and after Cleanup.
  Host::Ref<Host::Texture> Handle() const { return m_texture.get(); }
  // Of one slot.
  int Width() const { return m_slotSize.x; }
  int Height() const { return m_slotSize.y; }
  /// The number of slots.
  int Slice() const { return m_lru.Capacity(); }
  const Host::Ref<const Host::Material>& BlitMaterial() const { return m_blit.material; }

  void EnsureValid();
  /// Destroys the texture and forgets every slot.
  void Cleanup();

  /// The slot that holds `texture` once the graph has run. It records a copy when the texture is new to the atlas or
  /// has changed. `handle` is Handle(), imported into the graph.
  int RequestTextureSlot(RenderGraph& graph, TextureHandle handle, const Host::Ref<Host::Texture>& texture);

 protected:
  struct Blit {
    Host::Ref<const Host::Material> material;
    int pass;
    std::string sourceTextureName;
  };

  TextureAtlas(std::string name, glm::ivec2 slotSize, int slots, Host::TextureSpec spec, Blit blit);

  int MipCount() const { return m_spec.MipCount(); }

  /// With `scaleBias` it draws into that part of the destination, and keeps the rest. `done` is set when it has run:
  /// the last pass of a copy is given one.
  void AddCopyPass(RenderGraph& graph, TextureHandle destination, const Host::Texture& source, int sourceMip,
                   std::shared_ptr<bool> done, std::optional<Host::Vec4> scaleBias = std::nullopt) const;

 private:
  /// What a slot was last given. A copy is recorded in one execution and runs when that execution does, if it does.
  struct Slot {
    uint32_t updateCount = 0;
    uint32_t recordedIn = 0;  ///< The stamp of that execution.
    std::shared_ptr<bool> copied;
  };

  virtual void CopyInto(RenderGraph& graph, TextureHandle handle, const Host::Texture& source, int slot,
                        const std::shared_ptr<bool>& done) const = 0;

  std::string m_name;
  glm::ivec2 m_slotSize;
  Host::TextureSpec m_spec;
  Blit m_blit;
  std::string m_passName;
  std::string m_depthName;
  ArrayLRU<int64_t> m_lru;
  std::vector<Slot> m_slots;
  std::unique_ptr<Host::Texture> m_texture;
};

/// Each slot is a slice of an array. Mips that the source lacks repeat its smallest.
class TextureArrayAtlas final : public TextureAtlas {
 public:
  TextureArrayAtlas(std::string name, int width, int height, int maxCount, const Host::Material* blitMaterial,
                    int blitPass, std::string sourceTextureName);

 private:
  void CopyInto(RenderGraph& graph, TextureHandle handle, const Host::Texture& source, int slot,
                const std::shared_ptr<bool>& done) const override;
};

/// Each slot is a cell of a grid, row by row. Mips that the source lacks stay as they were.
class Texture2DAtlas final : public TextureAtlas {
 public:
  Texture2DAtlas(std::string name, int width, int height, int hSlice, int vSlice, const Host::Material* blitMaterial,
                 int blitPass, std::string sourceTextureName);

  int HSlice() const { return m_cells.x; }
  int VSlice() const { return m_cells.y; }

 private:
  void CopyInto(RenderGraph& graph, TextureHandle handle, const Host::Texture& source, int slot,
                const std::shared_ptr<bool>& done) const override;

  glm::ivec2 m_cells;
};

}  // namespace Tessaroc::Rendering
