/*
 * Keeps the texture and buffer records of one graph execution and resolves handles to host
 * objects. Creating or importing a resource appends a record, and the returned handle carries its
 * slot. BeginExecute then makes the shared textures in use and publishes the registry,
 * CreatePooled and ReleasePooled borrow from the pools and give back, and EndGraph collects the
 * rest and empties the records. Slot 0 is a placeholder in both lists, so index 0 can mean a null
 * handle and parent 0 no parent. Shared textures outlive the execution in a list of their own,
 * numbered down from the highest index.
 */
#include "render/graph/resource_registry.h"

#include "base/format.h"
#include "host/gfx/command_buffer.h"
#include "host/system/console.h"

namespace Tessaroc::Rendering {

using Registry = RenderGraphResourceRegistry;
using Type = RenderGraphResourceType;

namespace {

// Counted in executions, not frames: a shared texture last used in execution 5 is kept through 35
// and dropped in 36.
constexpr int kSharedResourceLifetime = 30;
constexpr Host::Color kMagenta{1, 0, 1, 1};

// What Current() reads. It is set from BeginExecute to EndGraph and null otherwise.
struct Running {
  Registry* registry = nullptr;
};

uint8_t TagFor(const TextureDesc& desc) {
  return desc.dimension == Host::TextureDimension::Tex2DArray ? TextureHandle::IsTex2DArrayTag : 0;
}

// The name is copied into the record first and the description's name is then taken from that
// copy, so that it does not depend on the caller's text.
template <class Record, class Desc>
void SetDesc(Record& record, const Desc& desc) {
  record.name = desc.name;
  record.desc = desc;
  record.desc.name = record.name;
}

Host::Surface SurfaceOf(SurfaceType type) {
  if (type == SurfaceType::RenderTextureColor) return Host::Surface::Color;
  return type == SurfaceType::RenderTextureDepth ? Host::Surface::Depth : Host::Surface::Default;
}

void ClearTexture(Host::CommandBuffer& cmd, const Host::Texture& texture, Host::Color color, std::string_view marker) {
  cmd.BeginSample(marker);
  // The layers are bound and cleared one by one. A texture with depth bits has its depth and
  // stencil cleared instead of its colour.
  Host::TextureView layer = texture;
  for (; layer.slice < texture.Spec().LayerCount(); ++layer.slice) {
    cmd.SetTarget(layer);
    cmd.ClearTargets(texture.Spec().depthBits > 0 ? Host::kClearDepthStencil : Host::kClearColor, color);
  }
  cmd.EndSample();
}

/// Buffers are reported in the same words.
[[noreturn]] void ThrowNotAlive(const std::string& name) {
  throw InvalidOperationError(
      Format("Trying to use a texture ({0}) that was already released or not yet created. Make sure you declare it for "
             "reading in your pass or you don't read it before it's been written to at least once.",
             name));
}

[[noreturn]] void ThrowCreatedTwice(std::string_view kind, const std::string& name) {
  throw InvalidOperationError(
      Format("{0}: Trying to create an already created resource ({1}). Resource was probably declared for writing "
             "more than once in the same pass.",
             kind, name));
}

[[noreturn]] void ThrowNeverCreated(std::string_view kind, const std::string& name) {
  throw InvalidOperationError(
      Format("{0}: Tried to release a resource ({1}) that was never created. Check that there is at least one pass "
             "writing to it first.",
             kind, name));
}

std::string_view LeakName(const Host::Texture& texture) { return texture.Label(); }
std::string_view LeakName(const Host::Buffer&) { return "GraphicsBufferNameNotAvailable"; }

// Finds leftovers by the loans that still hold a resource. The name has to be read before Return,
// which moves the resource out of the loan. Slot 0 is skipped as the placeholder.
template <class Record, class Pool>
void ReturnLeftovers(ReusedList<Record>& records, Pool& pool, int frame, std::string_view kind, bool afterException) {
  std::string names;
  for (int slot = 1; slot < records.Size(); ++slot) {
    if (!records[slot].loan.resource) continue;
    (names += "\n\t") += LeakName(*records[slot].loan.resource);
    pool.Return(records[slot].loan, frame);
  }
  if (names.empty()) return;
  Host::Console::Warning(afterException ? std::string()
                                        : Format("RenderGraph: Not all resources of type {0} were released. This can "
                                                 "be caused by a resources being allocated but never read by any "
                                                 "pass.{1}",
                                                 kind, names));
}

}  // namespace

Registry& Registry::Current() {
  Registry* registry = Global<Running>().registry;
  if (!registry) throw InvalidOperationError("A render graph handle can only be converted while its passes run.");
  return *registry;
}

Registry::RenderGraphResourceRegistry(const RenderGraphDebugParams& debug) : m_debug(debug) { ClearRecords(); }

// The frame index dates what goes back to the pools, while the execution count dates the use of
// shared textures, so the two kinds age on different clocks.
void Registry::BeginGraph(int executionCount, int frameIndex) {
  m_executionCount = executionCount;
  m_frameIndex = frameIndex;
  ResourceHandle::NewExecution(executionCount);
}

// NoteUse must have run for the live passes by now, as only a shared texture stamped with the
// current count is made here. One that is already there is dropped once it is too old, unless its
// owner asked for explicit release.
void Registry::BeginExecute() {
  for (const auto& shared : m_shared) {
    if (!shared) continue;
    if (!shared->texture && shared->lastExecutionUsed == m_executionCount) {
      shared->texture = std::make_unique<Host::Texture>(shared->desc.ToSpec(), shared->name);
    } else if (!shared->explicitRelease && shared->lastExecutionUsed + kSharedResourceLifetime < m_executionCount) {
      shared->texture.reset();
    }
    // The records are new in each execution, so the view is filled in again even when the texture
    // was made long ago. A slot handed out after this point would keep an empty import.
    if (shared->slot != 0 && shared->texture) m_textures[shared->slot].import = *shared->texture;
  }
  Global<Running>().registry = this;
}

// The loans must go back before ClearRecords, because clearing resets only the list sizes and
// later appends do not touch the loan.
void Registry::EndGraph(bool afterException) {
  Global<Running>().registry = nullptr;
  ReturnLeftovers(m_textures, m_texturePool, m_frameIndex, "Texture", afterException);
  ReturnLeftovers(m_buffers, m_bufferPool, m_frameIndex, "GraphicsBuffer", afterException);
  ClearRecords();
}

void Registry::ClearRecords() {
  // Clearing a ReusedList destroys no element, so an imported buffer would be kept alive by its
  // old record. This has to come before Clear, which sets the size that the loop runs to.
  for (int slot = 1; slot < m_buffers.Size(); ++slot) m_buffers[slot].import.reset();
  for (const auto& shared : m_shared) {
    // Makes SlotOf append a new record at the next use instead of returning a slot of the finished
    // execution.
    if (shared) shared->slot = 0;
  }
  m_textures.Clear();
  m_buffers.Clear();
  // The placeholders for slot 0.
  m_textures.Append();
  m_buffers.Append();
}

// Ages are measured from the frame given to BeginGraph. A resource returned in frame 5 is still
// there in frame 15 and goes in frame 16.
void Registry::PurgeUnusedResources() {
  m_texturePool.Purge(m_frameIndex);
  m_bufferPool.Purge(m_frameIndex);
}

// Not for use inside an open graph: the pools must have nothing lent, and records would still hold
// indices into the emptied shared list.
void Registry::Cleanup() {
  m_texturePool.Cleanup();
  m_bufferPool.Cleanup();
  m_shared.clear();
}

std::string Registry::DescribePools() const {
  return Format("Render graph pools: {0} textures, {1} buffers", m_texturePool.IdleCount(), m_bufferPool.IdleCount());
}

TextureResource& Registry::AppendTexture(const TextureDesc& desc) {
  // Slots count up while shared handles count down from kMaxIndex. With k shared places the lowest
  // shared index is kMaxIndex - k + 1, and this test keeps the new slot at kMaxIndex - k or less.
  // Emptied places count too.
  if (m_textures.Size() + std::ssize(m_shared) > ResourceHandle::kMaxIndex) {
    throw InvalidOperationError("The render graph has too many textures.");
  }
  TextureResource& record = m_textures.Append();
  // The record comes back as its last user left it, so the flags, parent and shared index are
  // reset here and the remaining fields below. The loan needs no reset, since it was emptied when
  // its resource was returned.
  static_cast<ResourceState&>(record) = {};
  SetDesc(record, desc);
  record.import = {};
  record.retargeted = nullptr;
  record.miplevel = record.depthSlice = 0;
  record.cubemapFace = Host::CubeFace::Unknown;
  record.surfaceType = SurfaceType::Normal;
  return record;
}

// Only right after an append, as it names the last slot. The array tag comes from the record's
// description and is added to the given one.
TextureHandle Registry::LastTexture(uint8_t tag) const {
  const int slot = m_textures.Size() - 1;
  return {ResourceHandle(slot, Type::Texture, tag | TagFor(m_textures[slot].desc))};
}

TextureHandle Registry::CreateTexture(const TextureDesc& desc, int transientPassIndex) {
  TextureResource& record = AppendTexture(desc);
  record.requestFallBack = desc.fallBackToBlackTexture;
  record.transientPassIndex = transientPassIndex;
  return LastTexture();
}

// A null texture is accepted: the record gets a default description and an empty view, which
// GetView returns without throwing.
TextureHandle Registry::ImportTexture(const Host::Texture* texture) {
  TextureResource& record = AppendTexture(texture ? TextureDesc(*texture) : TextureDesc());
  record.imported = true;
  if (texture) record.import = *texture;
  return LastTexture();
}

TextureHandle Registry::ImportBackbuffer(Host::TextureView target, const TextureDesc& desc, bool tagged) {
  TextureDesc named = desc;
  named.name = "Backbuffer";
  TextureResource& record = AppendTexture(named);
  record.imported = true;
  // Points at the member rather than holding a copy, so a later import in the same execution
  // changes what earlier handles resolve to.
  record.retargeted = &(m_backBuffer = target);
  return LastTexture(tagged ? TextureHandle::IsBackbufferTag : 0);
}

TextureHandle Registry::ImportCameraTarget(const Host::Texture& target) {
  const TextureHandle handle = ImportTexture(&target);
  // GetView prefers this to the import that ImportTexture has just stored. A new handle's index is
  // its slot.
  m_textures[handle.handle.Index()].retargeted = &(m_cameraTarget = target);
  return handle;
}

// The view hangs on the root even when the parent is itself a view, and its mip, face and slice
// are therefore relative to the root. The root reference stays good across the append because list
// elements never move. The record is not marked as imported even if the root is, so whoever needs
// to know must ask the root.
TextureHandle Registry::CreateSubTexture(TextureHandle parent, int miplevel, Host::CubeFace face, int depthSlice,
                                         SurfaceType surfaceType) {
  if (!parent.IsValid()) throw ArgumentError("Parent texture is not valid!");
  const int rootSlot = RootOf(Type::Texture, SlotOf(parent));
  const TextureResource& root = m_textures[rootSlot];
  TextureResource& record = AppendTexture(root.desc);
  record.transientPassIndex = root.transientPassIndex;
  record.requestFallBack = root.requestFallBack;
  record.parent = rootSlot;
  record.miplevel = miplevel;
  record.cubemapFace = face;
  record.depthSlice = depthSlice;
  record.surfaceType = surfaceType;
  return LastTexture(parent.handle.Tag());
}

BufferResource& Registry::AppendBuffer(const BufferDesc& desc) {
  // Buffers have no shared handles, so slots may run up to kMaxIndex itself.
  if (m_buffers.Size() > ResourceHandle::kMaxIndex)
    throw InvalidOperationError("The render graph has too many buffers.");
  BufferResource& record = m_buffers.Append();
  static_cast<ResourceState&>(record) = {};
  SetDesc(record, desc);
  return record;
}

BufferHandle Registry::CreateBuffer(const BufferDesc& desc, int transientPassIndex) {
  AppendBuffer(desc).transientPassIndex = transientPassIndex;
  return {ResourceHandle(m_buffers.Size() - 1, Type::Buffer)};
}

BufferHandle Registry::ImportBuffer(std::shared_ptr<const Host::Buffer> buffer, bool forceRelease) {
  if (!buffer) throw ArgumentNullError("buffer");
  const Host::BufferData& data = buffer->Data();
  BufferResource& record = AppendBuffer({data.count, data.stride, data.kind, data.name});
  record.imported = true;
  record.forceRelease = forceRelease;
  // Shared ownership keeps the buffer alive until ReleasePooled drops it under forceRelease, or
  // else until ClearRecords.
  record.import = std::move(buffer);
  return {ResourceHandle(m_buffers.Size() - 1, Type::Buffer)};
}

// Only registers the description; the texture itself is made by BeginExecute in the first
// execution that uses it. An emptied place is filled again before the list grows.
TextureHandle Registry::CreateSharedTexture(const TextureDesc& desc, bool explicitRelease) {
  auto place = std::ranges::find_if(m_shared, [](const auto& shared) { return !shared; });
  if (place == m_shared.end()) place = m_shared.emplace(place);
  *place = std::make_unique<SharedTexture>();
  SetDesc(**place, desc);
  (*place)->explicitRelease = explicitRelease;
  // The place in the list is the handle: place 0 gives kMaxIndex and place 2 gives kMaxIndex - 2.
  // Places must therefore never shift.
  const int index = ResourceHandle::kMaxIndex - static_cast<int>(place - m_shared.begin());
  return {ResourceHandle(index, Type::Texture, TagFor(desc), true)};
}

// Null for an ordinary handle, for a place beyond the list and for a texture that has been
// released.
Registry::SharedTexture* Registry::FindShared(ResourceHandle handle) {
  const size_t place = ResourceHandle::kMaxIndex - handle.Index();
  return handle.IsShared() && place < m_shared.size() ? m_shared[place].get() : nullptr;
}

void Registry::RefreshSharedTextureDesc(TextureHandle handle, const TextureDesc& desc) {
  SharedTexture* shared = FindShared(handle.handle);
  if (!shared) {
    throw InvalidOperationError(Format("Trying to refresh texture {0} that is not a shared resource.", handle));
  }
  // The old texture no longer fits the description. BeginExecute makes another once the shared
  // texture is used.
  shared->texture.reset();
  SetDesc(*shared, desc);
  if (shared->slot != 0) SetDesc(m_textures[shared->slot], shared->desc);
}

void Registry::ReleaseSharedTexture(TextureHandle handle) {
  SharedTexture* shared = FindShared(handle.handle);
  if (!shared) throw InvalidOperationError("Tried to release a non shared texture.");
  // Detaches the open execution's record, as NoteUse would otherwise follow its index to an
  // emptied place.
  if (shared->slot != 0) m_textures[shared->slot].sharedIndex = -1;
  // Emptied, not erased, which would renumber the handles of the places behind it.
  m_shared[ResourceHandle::kMaxIndex - handle.handle.Index()].reset();
}

int Registry::SlotOf(ResourceHandle handle, Type type) {
  const int index = handle.Index();
  if (index == 0) {
    throw ArgumentError(Format("Trying to access resource of type {0} with an null resource index.", type));
  }
  // Has to come before the range check, which a shared index, counted from the top, would fail.
  // The record is marked as imported so that the pools leave it alone.
  if (SharedTexture* shared = FindShared(handle)) {
    if (shared->slot != 0) return shared->slot;
    TextureResource& record = AppendTexture(shared->desc);
    record.imported = true;
    record.sharedIndex = ResourceHandle::kMaxIndex - index;
    return shared->slot = m_textures.Size() - 1;
  }
  if (!handle.IsValid() || index >= Count(type)) {
    throw ArgumentError(
        Format("Trying to access resource of type {0} with an invalid resource index {1}", type, index));
  }
  return index;
}

// Usually one step, but Redirect can turn a texture that already has views into a view itself, and
// then the chain is longer.
int Registry::RootOf(Type type, int slot) {
  while (RecordAt(type, slot).parent != 0) slot = RecordAt(type, slot).parent;
  return slot;
}

int Registry::Count(Type type) const { return type == Type::Texture ? m_textures.Size() : m_buffers.Size(); }

IRenderGraphResource& Registry::RecordAt(Type type, int slot) {
  if (type == Type::Texture) return m_textures[slot];
  return m_buffers[slot];
}

TextureDesc Registry::GetTextureDesc(TextureHandle texture) {
  // Asked first so that merely reading the description does not take up a slot in the execution.
  const SharedTexture* shared = FindShared(texture.handle);
  return shared ? shared->desc : m_textures[SlotOf(texture)].desc;
}

Host::TextureView Registry::GetView(TextureHandle texture) {
  const int slot = SlotOf(texture);
  const TextureResource& record = m_textures[slot];
  const TextureResource& root = m_textures[RootOf(Type::Texture, slot)];
  // Whether the texture is alive is decided by the root, since a view never gets a resource of its
  // own through its root's loan.
  if (!root.imported && !root.loan.resource) ThrowNotAlive(root.name);

  Host::TextureView view = !root.imported ? *root.loan.resource : root.retargeted ? *root.retargeted : root.import;
  // An empty import is passed on as it is, without a mip, face or slice.
  if (!view || &record == &root) return view;
  view.mip = static_cast<int16_t>(record.miplevel);
  view.face = record.cubemapFace;
  view.slice = static_cast<int16_t>(record.depthSlice);
  return view.WithSurface(SurfaceOf(record.surfaceType));
}

Host::BufferRange Registry::GetRange(BufferHandle buffer) {
  const BufferResource& record = m_buffers[SlotOf(buffer)];
  const Host::Buffer* resource = record.imported ? record.import.get() : record.loan.resource.get();
  if (!resource) ThrowNotAlive(record.name);
  return *resource;
}

// Copies the target's mip, face, slice and surface, so a target that is itself a view resolves to
// the same part of its root. The target must not lead back to `slot`, or RootOf would never end.
void Registry::Redirect(int slot, int target) {
  TextureResource& record = m_textures[slot];
  const TextureResource& other = m_textures[target];
  record.parent = RootOf(Type::Texture, target);
  record.desc = other.desc;
  record.miplevel = other.miplevel;
  record.cubemapFace = other.cubemapFace;
  record.depthSlice = other.depthSlice;
  record.surfaceType = other.surfaceType;
}

void Registry::NoteUse(const IRenderGraphResource& record) {
  if (record.sharedIndex >= 0) m_shared[record.sharedIndex]->lastExecutionUsed = m_executionCount;
}

// Looks at the loan alone, so it is false for imports.
bool Registry::IsCreated(Type type, int slot) const {
  return type == Type::Texture ? !!m_textures[slot].loan.resource : !!m_buffers[slot].loan.resource;
}

// Callers pass root slots: a view is not marked as imported and would be given a texture of its
// own.
void Registry::CreatePooled(Type type, int slot, Host::CommandBuffer& cmd) {
  if (RecordAt(type, slot).imported) return;
  type == Type::Texture ? CreatePooled(m_textures[slot], cmd) : CreatePooled(m_buffers[slot]);
}

void Registry::CreatePooled(TextureResource& record, Host::CommandBuffer& cmd) {
  static constinit int unnamedCount = 0;
  if (record.loan.resource) ThrowCreatedTwice("TextureResource", record.name);
  const TextureDesc& desc = record.desc;

  // Pooled by its size in pixels, so that a scaled texture follows the reference size.
  TextureDesc key = desc;
  // If this gives 960 by 540, the key is an explicit 960 by 540, and a new reference size leads to
  // another shelf. The name is left out so that differently named passes can share a texture.
  const glm::ivec2 size = desc.PixelSize();
  key.sizeMode = TextureSizeMode::Explicit;
  key.width = size.x;
  key.height = size.y;
  key.name = {};
  record.loan = m_texturePool.Take(key);

  const bool isNew = !record.loan.resource;
  if (isNew) {
    record.loan.resource = std::make_unique<Host::Texture>(
        key.ToSpec(), record.name.empty() ? Format("RenderGraphTexture_{0}", unnamedCount++) : record.name);
  }
  Host::Texture& texture = *record.loan.resource;
  // A reused texture still carries its last user's label. An unnamed record falls back to the name
  // the texture was made with.
  texture.SetLabel(record.name.empty() ? texture.Name() : record.name);

  // The debug colour gives way to clearBuffer but takes precedence over clearAfterFirstAlloc,
  // which otherwise clears only a texture that the pool did not have.
  if (m_debug.clearRenderTargetsAtCreation && !desc.clearBuffer) {
    ClearTexture(cmd, texture, kMagenta, "RenderGraphClearDebug");
  } else if (desc.clearBuffer || (desc.clearAfterFirstAlloc && isNew)) {
    ClearTexture(cmd, texture, desc.clearColor, "RenderGraphClear");
  }
}

void Registry::CreatePooled(BufferResource& record) {
  if (record.loan.resource) ThrowCreatedTwice("GraphicsBufferResource", record.name);
  BufferDesc key = record.desc;
  key.name = {};
  record.loan = m_bufferPool.Take(key);
  if (record.loan.resource) return;
  record.loan.resource = std::make_unique<Host::Buffer>(
      key.target, key.count, key.stride,
      record.name.empty() ? Format("RenderGraphBuffer_{0}_{1}_{2}", key.count, key.stride, key.target) : record.name);
}

void Registry::ReleasePooled(Type type, int slot, Host::CommandBuffer& cmd) {
  if (type == Type::Buffer) {
    BufferResource& record = m_buffers[slot];
    // Drops the registry's share of an imported buffer after its last use. GetRange throws for it
    // from then on.
    if (record.forceRelease) record.import.reset();
    if (record.imported) return;
    if (!record.loan.resource) ThrowNeverCreated("BufferResource", record.name);
    return m_bufferPool.Return(record.loan, m_frameIndex);
  }
  TextureResource& record = m_textures[slot];
  if (record.imported) return;
  if (!record.loan.resource) ThrowNeverCreated("TextureResource", record.name);
  // Recorded before Return takes the texture out of the loan. Once returned, it can be lent again
  // to a later pass of the same execution.
  if (m_debug.clearRenderTargetsAtRelease) ClearTexture(cmd, *record.loan.resource, kMagenta, "RenderGraphClearDebug");
  m_texturePool.Return(record.loan, m_frameIndex);
}

}  // namespace Tessaroc::Rendering
