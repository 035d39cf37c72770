#include "render/atlas/texture_atlas.h"

#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering {
namespace {

struct AtlasBlitPassData {
  Host::TextureView texture;
  Host::PropertyId sourceTexName;
  int mipmap;
  std::optional<Host::Vec4> scaleBias;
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
      m_updateCounts(slots) {
  m_spec.mips = true;
}

void TextureAtlas::EnsureValid() {
  if (!m_texture) m_texture = std::make_unique<Host::Texture>(m_spec, m_name);
}

void TextureAtlas::Cleanup() {
  m_texture.reset();
  m_lru.Clear();
}

int TextureAtlas::RequestTextureSlot(RenderGraph& graph, TextureHandle handle,
                                     const Host::Ref<Host::Texture>& texture) {
  const std::optional<int> known = m_lru.TryGet(texture->Id());
  const int slot = known ? *known : m_lru.Put(texture->Id());
  const uint32_t copied = std::exchange(m_updateCounts[slot], texture->UpdateCount());
  if (!known || copied != texture->UpdateCount()) CopyInto(graph, handle, *texture, slot);
  return slot;
}

void TextureAtlas::AddCopyPass(RenderGraph& graph, TextureHandle destination, const Host::Texture& source,
                               int sourceMip, std::optional<Host::Vec4> scaleBias) const {
  TextureDesc depth(m_spec.width, m_spec.height);
  depth.depthBufferBits = 16;
  depth.name = m_depthName;

  auto builder = graph.AddBlitPass<AtlasBlitPassData>(m_passName);
  builder.Data() = {source, m_blit.sourceTextureName, sourceMip, scaleBias};
  builder.SetColorDestination(destination, !scaleBias);
  builder.SetDepthDestination(builder.CreateTransientTexture(depth), Host::LoadAction::DontCare,
                              Host::StoreAction::DontCare);
  builder.SetMaterial(m_blit.material.Get(), m_blit.pass);
  builder.SetTopology(Host::Topology::Quads, 4, 1);
  builder.SetSetupFunc([](AtlasBlitPassData& data, BlitGraphContext& context) {
    context.cmd.SetGlobalTexture(data.sourceTexName, data.texture);
    context.cmd.SetGlobalInt("_BlitMipLevel", data.mipmap);
    if (data.scaleBias) context.cmd.SetGlobalVector("_BlitScaleBiasRt", *data.scaleBias);
  });
}

TextureArrayAtlas::TextureArrayAtlas(std::string name, int width, int height, int maxCount,
                                     const Host::Material* blitMaterial, int blitPass, std::string sourceTextureName)
    : TextureAtlas(std::move(name), {width, height}, maxCount,
                   {width, height, maxCount, Host::TextureDimension::Tex2DArray},
                   {blitMaterial, blitPass, std::move(sourceTextureName)}) {}

void TextureArrayAtlas::CopyInto(RenderGraph& graph, TextureHandle handle, const Host::Texture& source,
                                 int slot) const {
  for (int mip = 0; mip < MipCount(); ++mip) {
    AddCopyPass(graph, graph.CreateSubTexture(handle, mip, Host::CubeFace::Unknown, slot), source,
                std::min(mip, source.Spec().MipCount() - 1));
  }
}

Texture2DAtlas::Texture2DAtlas(std::string name, int width, int height, int hSlice, int vSlice,
                               const Host::Material* blitMaterial, int blitPass, std::string sourceTextureName)
    : TextureAtlas(std::move(name), {width, height}, std::max(hSlice, 0) * vSlice, {width * hSlice, height * vSlice},
                   {blitMaterial, blitPass, std::move(sourceTextureName)}),
      m_cells(hSlice, vSlice) {}

void Texture2DAtlas::CopyInto(RenderGraph& graph, TextureHandle handle, const Host::Texture& source, int slot) const {
  const Host::Vec2 cells(m_cells);
  const Host::Vec4 scaleBias(1.f / cells, Host::Vec2(slot % HSlice(), slot / HSlice()) / cells);
  for (int mip = 0; mip < std::min(MipCount(), source.Spec().MipCount()); ++mip) {
    AddCopyPass(graph, graph.CreateSubTexture(handle, mip, Host::CubeFace::Unknown, 0), source, mip, scaleBias);
  }
}

}  // namespace Tessaroc::Rendering
