/*
 * Copies textures into the slots of one larger texture through render graph passes.
 * RequestTextureSlot finds or assigns a slot by texture id, and has the subclass's CopyInto record
 * passes only when the slot is out of date. Recording and running are apart: each copy shares a
 * flag with its last pass, which sets it on running, so a later request can tell a finished copy
 * from a lost one. The texture itself exists only between EnsureValid and Cleanup.
 */
#include "render/atlas/texture_atlas.h"

#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering {
namespace {

struct AtlasBlitPassData {
  void Release() { done = nullptr; }

  Host::TextureView texture;
  Host::PropertyId sourceTexName;
  int mipmap;
  std::optional<Host::Vec4> scaleBias;
  std::shared_ptr<bool> done;
};

}  // namespace

TextureAtlas::TextureAtlas(std::string name, glm::ivec2 slotSize, int slots, Host::TextureSpec spec, Blit blit)
    : m_name(std::move(name)),
      m_slotSize(slotSize),
      m_spec(spec),
      m_blit(std::move(blit)),
      m_passName("TextureArrayAtlas-" + m_name + " Update Pass"),
      m_depthName("TextureArrayAtlas-" + m_name + " Update Temp Depth"),
      m_lru(slots),
      m_slots(slots) {
  // The atlas has mips whatever the subclass's spec says.
  m_spec.mips = true;
}

void TextureAtlas::EnsureValid() {
  if (!m_texture) m_texture = std::make_unique<Host::Texture>(m_spec, m_name);
}

void TextureAtlas::Cleanup() {
  m_texture.reset();
  m_lru.Clear();
  // Slots and LRU are cleared together: a texture that the LRU knows must have a slot with a flag,
  // which RequestTextureSlot dereferences.
  m_slots.assign(m_slots.size(), {});
}

int TextureAtlas::RequestTextureSlot(RenderGraph& graph, TextureHandle handle,
                                     const Host::Ref<Host::Texture>& texture) {
  const std::optional<int> known = m_lru.TryGet(texture->Id());
  // Put may take over another texture's slot, so `held` describes the requested texture only when
  // that was known.
  const int slot = known ? *known : m_lru.Put(texture->Id());
  Slot& held = m_slots[slot];
  const uint32_t execution = handle.handle.Stamp();
  // A failed execution runs none of its passes after the one that failed.
  const bool lost = known && held.recordedIn != execution && !*held.copied;
  if (known && held.updateCount == texture->UpdateCount() && !lost) return slot;

  // The fresh flag keeps a pass of an older copy from marking this one as done.
  held = {texture->UpdateCount(), execution, std::make_shared<bool>(false)};
  CopyInto(graph, handle, *texture, slot, held.copied);
  return slot;
}

void TextureAtlas::AddCopyPass(RenderGraph& graph, TextureHandle destination, const Host::Texture& source,
                               int sourceMip, std::shared_ptr<bool> done, std::optional<Host::Vec4> scaleBias) const {
  TextureDesc depth(m_spec.width, m_spec.height);
  depth.depthBufferBits = 16;
  depth.name = m_depthName;

  auto builder = graph.AddBlitPass<AtlasBlitPassData>(m_passName);
  builder.Data() = {source, m_blit.sourceTextureName, sourceMip, scaleBias, std::move(done)};
  builder.SetColorDestination(destination, !scaleBias);
  builder.SetDepthDestination(builder.CreateTransientTexture(depth), Host::LoadAction::DontCare,
                              Host::StoreAction::DontCare);
  builder.SetMaterial(m_blit.material.Get(), m_blit.pass);
  builder.SetTopology(Host::Topology::Quads, 4, 1);
  // Runs with the pass, not at recording, and reads everything from `data`, so it holds no pointer
  // to the atlas.
  builder.SetSetupFunc([](AtlasBlitPassData& data, BlitGraphContext& context) {
    context.cmd.SetGlobalTexture(data.sourceTexName, data.texture);
    context.cmd.SetGlobalInt("_BlitMipLevel", data.mipmap);
    if (data.scaleBias) context.cmd.SetGlobalVector("_BlitScaleBiasRt", *data.scaleBias);
    if (data.done) *data.done = true;
  });
}

TextureArrayAtlas::TextureArrayAtlas(std::string name, int width, int height, int maxCount,
                                     const Host::Material* blitMaterial, int blitPass, std::string sourceTextureName)
    : TextureAtlas(std::move(name), {width, height}, maxCount,
                   {width, height, maxCount, Host::TextureDimension::Tex2DArray},
                   {blitMaterial, blitPass, std::move(sourceTextureName)}) {}

void TextureArrayAtlas::CopyInto(RenderGraph& graph, TextureHandle handle, const Host::Texture& source, int slot,
                                 const std::shared_ptr<bool>& done) const {
  for (int mip = 0; mip < MipCount(); ++mip) {
    // A source with 3 mips fills atlas mip 2 and all smaller ones from its mip 2.
    AddCopyPass(graph, graph.CreateSubTexture(handle, mip, Host::CubeFace::Unknown, slot), source,
                std::min(mip, source.Spec().MipCount() - 1), mip + 1 == MipCount() ? done : nullptr);
  }
}

Texture2DAtlas::Texture2DAtlas(std::string name, int width, int height, int hSlice, int vSlice,
                               const Host::Material* blitMaterial, int blitPass, std::string sourceTextureName)
    : TextureAtlas(std::move(name), {width, height}, std::max(hSlice, 0) * vSlice, {width * hSlice, height * vSlice},
                   {blitMaterial, blitPass, std::move(sourceTextureName)}),
      m_cells(hSlice, vSlice) {}

void Texture2DAtlas::CopyInto(RenderGraph& graph, TextureHandle handle, const Host::Texture& source, int slot,
                              const std::shared_ptr<bool>& done) const {
  const Host::Vec2 cells(m_cells);
  // In a grid of 4 by 2, slot 5 is column 1 of row 1: scale (0.25, 0.5), offset (0.25, 0.5). Being
  // fractions, they serve every mip.
  const Host::Vec4 scaleBias(1.f / cells, Host::Vec2(slot % HSlice(), slot / HSlice()) / cells);
  const int mips = std::min(MipCount(), source.Spec().MipCount());
  for (int mip = 0; mip < mips; ++mip) {
    // The flag goes to the last mip copied, which for a source with few mips comes before the
    // atlas's last.
    AddCopyPass(graph, graph.CreateSubTexture(handle, mip, Host::CubeFace::Unknown, 0), source, mip,
                mip + 1 == mips ? done : nullptr, scaleBias);
  }
}

}  // namespace Tessaroc::Rendering
