/*
 * Records in a RenderGraphPass what one pass uses: its read and write lists, attachments and
 * transient resources. Textures enter the read and write lists under the slot of their root, so a
 * view and its root count as one resource. Each write also raises the resource's writeCount, which
 * later reads consult, so the order of declarations matters. Disposing of the builder reports the
 * pass to the graph once.
 */
#include "render/graph/builders.h"

#include "host/system/console.h"
#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering {

using Type = RenderGraphResourceType;

PassBuilder::~PassBuilder() {
  // An exception that left a destructor would end the program, so Dispose runs inside Guard.
  Host::Console::Guard([this] { Dispose(); });
}

void PassBuilder::Dispose() {
  // The flag is set before the call, so a second Dispose, the destructor after it or a moved-from
  // builder does nothing more.
  if (!std::exchange(m_disposed, true)) m_graph->OnPassAdded(*m_pass);
}

RenderGraphResourceRegistry& PassBuilder::Resources() const { return m_graph->m_resources; }

int PassBuilder::RootOf(TextureHandle texture) const {
  return Resources().RootOf(Type::Texture, Resources().SlotOf(texture));
}

bool PassBuilder::NeedsBlackFallback(int root) const {
  const TextureResource& record = Resources().TextureAt(root);
  // writeCount holds the writes declared so far, so a write declared after the read does not
  // prevent the fallback.
  return record.requestFallBack && record.writeCount == 0 && !record.imported;
}

TextureHandle PassBuilder::ReadTexture(TextureHandle texture) {
  const int root = RootOf(texture);
  if (NeedsBlackFallback(root)) {
    TextureDesc& desc = Resources().TextureAt(root).desc;
    desc.clearColor = {0, 0, 0, 1};
    desc.clearBuffer = true;
    const TextureHandle standIn = m_graph->DefaultResources().StandInFor(desc);
    if (standIn.IsValid()) return standIn;
    WriteTexture(texture);
  }
  m_pass->resourceReadLists[Type::Texture].push_back(root);
  return texture;
}

BufferHandle PassBuilder::ReadBuffer(BufferHandle buffer) {
  m_pass->resourceReadLists[Type::Buffer].push_back(Resources().SlotOf(buffer));
  return buffer;
}

RendererListHandle PassBuilder::DependsOn(RendererListHandle list) {
  m_pass->usedRendererListList.push_back(list);
  return list;
}

TextureHandle PassBuilder::WriteTexture(TextureHandle texture, TextureHandle fallback) {
  const int root = RootOf(texture);
  ++Resources().TextureAt(root).writeCount;
  // Slot 0 means no fallback. The fallback keeps its own slot, not its root's, since compiling may
  // still redirect it.
  m_pass->resourceWriteLists[Type::Texture].push_back({root, fallback.IsValid() ? Resources().SlotOf(fallback) : 0});
  return texture;
}

// The write comes first: it makes writeCount at least 1, so ReadTexture cannot answer with a
// default texture in place of the one written.
TextureHandle PassBuilder::ReadWriteTexture(TextureHandle texture) { return ReadTexture(WriteTexture(texture)); }

BufferHandle PassBuilder::WriteBuffer(BufferHandle buffer) {
  const int slot = Resources().SlotOf(buffer);
  ++Resources().RecordAt(Type::Buffer, slot).writeCount;
  m_pass->resourceWriteLists[Type::Buffer].push_back({slot, 0});
  return buffer;
}

TextureHandle PassBuilder::CreateTransientTexture(const TextureDesc& desc) {
  const TextureHandle texture = Resources().CreateTexture(desc, m_pass->index);
  m_pass->transientResourceList[Type::Texture].push_back(texture.handle.Index());
  return texture;
}

TextureHandle PassBuilder::CreateTransientTexture(TextureHandle like) {
  return CreateTransientTexture(Resources().GetTextureDesc(like));
}

BufferHandle PassBuilder::CreateTransientBuffer(const BufferDesc& desc) {
  const BufferHandle buffer = Resources().CreateBuffer(desc, m_pass->index);
  m_pass->transientResourceList[Type::Buffer].push_back(buffer.handle.Index());
  return buffer;
}

BufferHandle PassBuilder::CreateTransientBuffer(BufferHandle like) {
  return CreateTransientBuffer(Resources().GetBufferDesc(like));
}

TextureHandle PassBuilder::UseColorBuffer(TextureHandle texture, int index, LoadAction load, Host::Color clearColor,
                                          StoreAction store, TextureHandle resolveTarget, TextureHandle fallback,
                                          TextureHandle resolveTargetFallback) {
  if (index < 0 || index >= kMaxMRTCount) throw ArgumentOutOfRangeError("A colour attachment's index is 0 to 7.");
  WriteTexture(texture, fallback);
  m_pass->colorAttachments[index] = {texture, load, store, clearColor, resolveTarget};
  m_pass->colorBufferMaxIndex = std::max(m_pass->colorBufferMaxIndex, index);
  return resolveTarget.IsValid() ? WriteTexture(resolveTarget, resolveTargetFallback) : texture;
}

TextureHandle PassBuilder::UseDepthBuffer(TextureHandle texture, DepthAccess access, LoadAction load, float clearDepth,
                                          uint32_t clearStencil, StoreAction store, TextureHandle resolveTarget,
                                          TextureHandle fallback, TextureHandle resolveTargetFallback) {
  const int root = RootOf(texture);
  if (access != DepthAccess::Read) {
    WriteTexture(texture, fallback);
  } else if (NeedsBlackFallback(root)) {
    // Unlike ReadTexture, this swaps in no default texture: the attachment stays the texture asked
    // for, and the pass counts as its writer.
    Resources().TextureAt(root).desc.clearBuffer = true;
    WriteTexture(texture);
  }
  if (access != DepthAccess::Write) m_pass->resourceReadLists[Type::Texture].push_back(root);
  m_pass->depthAttachment = {texture, load, store, clearDepth, clearStencil, resolveTarget};
  return resolveTarget.IsValid() ? WriteTexture(resolveTarget, resolveTargetFallback) : texture;
}

}  // namespace Tessaroc::Rendering
