/*
 * Turns the declared passes into a plan: which passes run, where each resource is created and
 * released, where one queue waits for the other and which passes share a render pass. The steps of
 * Compile build on each other through two shared tables, one entry per pass and one per resource
 * slot. The producer and consumer lists of a resource hold pass indices in ascending order, which
 * the searches rely on. CompileImmediately plans a single pass without looking at any other.
 */
#include "render/graph/compiled_graph.h"

#include "base/format.h"
#include "host/system/console.h"

namespace Tessaroc::Rendering {
namespace {

bool IsGraphicsPass(const RenderGraphPass& pass) {
  return pass.type == PassType::Graphics || pass.type == PassType::Blit;
}

// Such a pass may sit between two merged passes without ending their chain.
bool CouldGraphicsCombineIgnore(const RenderGraphPass& pass) {
  return pass.type == PassType::Setup || pass.type == PassType::Profiler;
}

bool CanMerge(const RenderGraphPass& pass) { return IsGraphicsPass(pass) && !pass.HasResolveTarget(); }

// Only the texture handles are compared; passes with different load or store actions can still
// match.
bool SameAttachments(const RenderGraphPass& a, const RenderGraphPass& b) {
  constexpr auto kTexture = &RenderGraphColorAttachment::texture;
  return a.depthAttachment.texture == b.depthAttachment.texture &&
         std::ranges::equal(a.Colors(), b.Colors(), {}, kTexture, kTexture);
}

// Keeps the list ascending and free of a second entry: 3 put into {1, 4} gives {1, 3, 4}, and 4
// changes nothing.
void InsertInOrder(std::vector<int>& passes, int pass) {
  const auto place = std::ranges::lower_bound(passes, pass);
  if (place == passes.end() || *place != pass) passes.insert(place, pass);
}

}  // namespace

std::vector<std::string> CompiledGraph::ExecutedPassNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < PassCount(); ++i) {
    if (Pass(i).executed && Pass(i).pass->type != PassType::Profiler) names.push_back(Pass(i).pass->name);
  }
  return names;
}

// The order matters. Renderer lists are created after the first culling, so that culled passes
// cost none, and before the second, which asks whether they are empty. Synchronize must see the
// final set of live passes, PlanLifetime needs its waits to place releases, and merging looks at
// the creation lists that PlanLifetime fills. Slot 0 stands for no resource, so the loops over
// slots start at 1.
void CompiledGraph::Compile(const ReusedList<RenderGraphPass>& passes, const RenderGraphParameters& parameters) {
  for (int i = 0; i < passes.Size(); ++i) AppendPass(passes[i]);
  for (const Type type : kResourceTypes) CountReferences(type);
  if (!m_debug.disablePassCulling) CullUnreadPasses();
  CreateRendererLists();
  if (parameters.rendererListCulling) CullByRendererLists();
  Synchronize();
  for (const Type type : kResourceTypes) {
    for (int slot = 1; slot < m_usage[type].Size(); ++slot) PlanLifetime(type, slot);
  }
  if (parameters.combineRenderPass) MergeRenderPasses();
}

CompiledPassInfo& CompiledGraph::CompileImmediately(const RenderGraphPass& pass) {
  CompiledPassInfo& info = AppendPass(pass);
  for (const RendererListHandle list : pass.usedRendererListList) m_lists.Create(list);
  for (const Type type : kResourceTypes) {
    std::vector<int>& created = info.resourceCreateList[type];
    // Transient resources are created and released by this same pass. Nothing else is released
    // here, since later passes are not known yet.
    created = info.resourceReleaseList[type] = pass.transientResourceList[type];
    for (const int slot : pass.resourceReadLists[type]) m_resources.NoteUse(m_resources.RecordAt(type, slot));
    for (const RenderGraphPass::Write& write : pass.resourceWriteLists[type]) {
      m_resources.NoteUse(m_resources.RecordAt(type, write.root));
      // A transient target is in the write list as well, and a resource may be written twice;
      // InsertInOrder keeps either from being created twice.
      if (!m_resources.IsCreated(type, write.root)) InsertInOrder(created, write.root);
    }
  }
  return info;
}

CompiledPassInfo& CompiledGraph::AppendPass(const RenderGraphPass& pass) {
  CompiledPassInfo& info = m_passes.Append();
  // Entries are reused, so the plain state is reset by assigning the base part, and the lists are
  // cleared on their own further down.
  static_cast<CompiledPassState&>(info) = {.pass = &pass};
  // At first each pass with targets opens and closes its own render pass; MergeRenderPasses may
  // join them later.
  info.beginPass = info.endPass = IsGraphicsPass(pass) || pass.HasAttachments();
  info.depthStoreAction = pass.depthAttachment.storeAction;
  std::ranges::transform(pass.Colors(), info.colorStoreActions.begin(), &RenderGraphColorAttachment::storeAction);
  for (const Type type : kResourceTypes) {
    info.resourceCreateList[type].clear();
    info.resourceReleaseList[type].clear();
  }
  return info;
}

// A resource's refCount counts its reads, a pass's refCount its writes. A pass that writes a
// resource twice is listed as producer twice and counted twice, so culling subtracts the same
// number again.
void CompiledGraph::CountReferences(Type type) {
  ReusedList<CompiledResourceInfo>& usage = m_usage[type];
  for (usage.Clear(); usage.Size() < m_resources.Count(type);) {
    CompiledResourceInfo& resource = usage.Append();
    resource.producers.clear();
    resource.consumers.clear();
    resource.refCount = 0;
  }
  for (int i = 0; i < PassCount(); ++i) {
    CompiledPassInfo& info = Pass(i);
    for (const int slot : info.pass->resourceReadLists[type]) {
      usage[slot].consumers.push_back(i);
      ++usage[slot].refCount;
    }
    for (const RenderGraphPass::Write& write : info.pass->resourceWriteLists[type]) {
      usage[write.root].producers.push_back(i);
      info.hasSideEffect |= m_resources.RecordAt(type, write.root).imported;
      ++info.refCount;
    }
    // A transient counts as read by its own pass. Culling takes back only the entries of the read
    // lists, so this count never falls to 0.
    for (const int slot : info.pass->transientResourceList[type]) {
      usage[slot].consumers.push_back(i);
      usage[slot].producers.push_back(i);
      ++usage[slot].refCount;
    }
  }
}

// Works backwards from resources nobody reads. Say pass 1 writes A, pass 2 reads A and writes B,
// and B has no reader: B takes pass 2 from 1 to 0 and culls it, which takes A from 1 to 0, and so
// pass 1 goes too. A pass that writes nothing is in no producer list here and stays.
void CompiledGraph::CullUnreadPasses() {
  for (const Type type : kResourceTypes) {
    for (int slot = 1; slot < m_usage[type].Size(); ++slot) {
      if (m_usage[type][slot].refCount == 0) m_unread.push_back(&m_usage[type][slot]);
    }
  }
  while (!m_unread.empty()) {
    const CompiledResourceInfo& unread = *m_unread.back();
    m_unread.pop_back();
    for (const int producer : unread.producers) {
      CompiledPassInfo& info = Pass(producer);
      // The count drops even for a pass that must stay. A pass with several outputs goes only when
      // the last of them is unread.
      if (--info.refCount != 0 || info.hasSideEffect || !info.pass->allowPassCulling) continue;
      info.culled = true;
      for (const Type type : kResourceTypes) {
        for (const int slot : info.pass->resourceReadLists[type]) {
          if (--m_usage[type][slot].refCount == 0) m_unread.push_back(&m_usage[type][slot]);
        }
      }
    }
  }
}

void CompiledGraph::CreateRendererLists() {
  for (int i = 0; i < PassCount(); ++i) {
    if (Pass(i).culled) continue;
    for (const RendererListHandle list : Pass(i).pass->usedRendererListList) m_lists.Create(list);
  }
}

void CompiledGraph::CullByRendererLists() {
  for (int i = 0; i < PassCount(); ++i) {
    CompiledPassInfo& info = Pass(i);
    const RenderGraphPass& pass = *info.pass;
    if (info.culled || info.hasSideEffect || !pass.allowPassCulling || !pass.allowRendererListCulling) continue;
    const auto isEmpty = [&](RendererListHandle list) { return m_lists.IsEmpty(list); };
    // all_of is true for an empty range, so without the first test a pass that uses no lists would
    // be culled.
    info.culled = info.culledByRendererList =
        !pass.usedRendererListList.empty() && std::ranges::all_of(pass.usedRendererListList, isEmpty);
  }
  // A second loop, because the search for a live reader or writer must already skip every pass
  // culled above. Going in pass order also settles earlier outputs before a later pass falls back
  // to them.
  for (int i = 0; i < PassCount(); ++i) {
    if (!Pass(i).culledByRendererList) continue;
    for (const Type type : kResourceTypes) {
      for (const RenderGraphPass::Write& write : Pass(i).pass->resourceWriteLists[type])
        SubstituteOutput(i, type, write);
    }
  }
}

/// Gives the readers of a culled pass's output something else to read.
void CompiledGraph::SubstituteOutput(int passIndex, Type type, RenderGraphPass::Write write) {
  CompiledResourceInfo& usage = m_usage[type][write.root];
  // An earlier producer has dealt with the content already, and a slot with a parent is a view by
  // now, as when the pass writes it twice.
  if (usage.producers.front() != passIndex || m_resources.RecordAt(type, write.root).parent != 0) return;
  const int reader = FirstLiveAfter(usage.consumers, passIndex);
  if (reader < 0) return;
  const int writer = FirstLiveAfter(usage.producers, passIndex);

  if (type == Type::Texture) {
    const int fallback = ResolveFallback(passIndex, write);
    const bool isDefault = fallback != 0 && m_defaults.Holds(fallback);
    // A default texture will not do when a live pass writes the resource later, since that write
    // would land in the shared default. The texture itself is then kept and cleared instead.
    if (fallback != 0 && !(isDefault && writer >= 0)) return BecomeViewOf(write.root, fallback, passIndex);

    TextureDesc& desc = m_resources.TextureAt(write.root).desc;
    desc.clearBuffer = true;
    // With no writer left, readers see only the clear colour, and one pixel is enough for that.
    if (writer < 0) {
      desc.sizeMode = TextureSizeMode::Explicit;
      desc.width = desc.height = 1;
    }
  }
  // Makes the reader count as a producer, so the texture exists by then. With pass 2 culled, a
  // reader at 5 and a writer at 7, the producers become {2, 5, 7} and creation falls on 5 instead
  // of 7.
  InsertInOrder(usage.producers, reader);
}

/// The slot of the texture that stands in for a write that does not happen, or 0.
int CompiledGraph::ResolveFallback(int passIndex, RenderGraphPass::Write write) {
  if (write.fallback == 0) {
    const TextureDesc& desc = m_resources.TextureAt(write.root).desc;
    return desc.disableFallBackToImportedTexture ? 0 : m_defaults.StandInFor(desc).handle.Index();
  }
  // A fallback that was substituted itself is a view by now, and leads to what stands in for it.
  const int root = m_resources.RootOf(Type::Texture, write.fallback);
  // A texture cannot be a view of itself.
  if (root == write.root) return 0;
  const std::vector<int>& producers = m_usage[Type::Texture][root].producers;
  const auto later = std::ranges::lower_bound(producers, passIndex);
  // The fallback is usable if no earlier pass was to write it, or if a live one did.
  if (later == producers.begin() || LastLiveBefore(producers, passIndex) >= 0) return write.fallback;

  // All its earlier writers were culled, so the search goes on with the fallback of the nearest
  // one. If passes 1 and 4 were to write it and pass 6 asks, pass 4 is next. The index falls with
  // each call, so the recursion ends.
  const int culledProducer = *std::prev(later);
  for (const RenderGraphPass::Write& earlier : Pass(culledProducer).pass->resourceWriteLists[Type::Texture]) {
    if (earlier.root == root) return ResolveFallback(culledProducer, earlier);
  }
  Host::Console::Error("Something wrong happened! FallbackHandle not find in it's ProcucerPass WriteList");
  return 0;
}

void CompiledGraph::BecomeViewOf(int slot, int fallback, int passIndex) {
  m_resources.Redirect(slot, fallback);
  const CompiledResourceInfo& view = m_usage[Type::Texture][slot];
  // Looked up after Redirect, so it is the end of the whole chain. It takes over the later uses of
  // the view, for which PlanLifetime plans nothing: a root last read by pass 3 whose view is read
  // by pass 8 must live until 8.
  CompiledResourceInfo& root = m_usage[Type::Texture][m_resources.RootOf(Type::Texture, slot)];
  for (const int consumer : view.consumers) {
    if (consumer > passIndex) InsertInOrder(root.consumers, consumer);
  }
  for (const int producer : view.producers) {
    if (producer > passIndex) InsertInOrder(root.producers, producer);
  }
}

/// Makes a pass wait for the latest writer on the other queue of whatever it uses.
void CompiledGraph::Synchronize() {
  std::array lastAwaited{-1, -1};  // By the graphics queue and by the compute queue.
  bool anyAsync = false;
  for (int i = 0; i < PassCount(); ++i) {
    CompiledPassInfo& info = Pass(i);
    const bool isAsync = info.pass->enableAsyncCompute;
    anyAsync |= isAsync;
    // Until an asynchronous pass has come up there is no other queue to wait for.
    if (info.culled || !anyAsync) continue;
    const auto await = [&](Type type, int slot) {
      const int producer = LastLiveBefore(m_usage[type][m_resources.RootOf(type, slot)].producers, i);
      // Waiting for a pass covers all earlier ones on its queue, so an older producer needs no new
      // wait. No producer gives -1, which is never above lastAwaited, so Pass is not called with
      // it.
      if (producer <= lastAwaited[isAsync] || Pass(producer).pass->enableAsyncCompute == isAsync) return;
      info.syncToPassIndex = lastAwaited[isAsync] = producer;
      Pass(producer).needGraphicsFence = true;
      // Keeps the first pass that waits, which ReleasePassAfterAsync relies on.
      if (Pass(producer).syncFromPassIndex < 0) Pass(producer).syncFromPassIndex = i;
    };
    for (const Type type : kResourceTypes) {
      for (const int slot : info.pass->resourceReadLists[type]) await(type, slot);
      for (const RenderGraphPass::Write& write : info.pass->resourceWriteLists[type]) await(type, write.root);
    }
  }
}

void CompiledGraph::PlanLifetime(Type type, int slot) {
  const IRenderGraphResource& record = m_resources.RecordAt(type, slot);
  // A view lives as long as its root, and a plain imported resource is not the graph's to create
  // or release.
  if (record.parent != 0 || (record.imported && record.sharedIndex < 0 && !record.forceRelease)) return;
  const CompiledResourceInfo& usage = m_usage[type][slot];
  const int first = FirstLiveAfter(usage.producers, -1);
  // With live producers 2 and 4 and a live reader 7, the resource is created for pass 2 and
  // released with pass 7.
  int last = std::max(LastLiveBefore(usage.producers, PassCount()), LastLiveBefore(usage.consumers, PassCount()));
  if (last < 0 || (first < 0 && !record.imported)) return;

  if (first >= 0) Pass(first).resourceCreateList[type].push_back(slot);
  if (Pass(last).pass->enableAsyncCompute) last = ReleasePassAfterAsync(type, slot, last);
  Pass(last).resourceReleaseList[type].push_back(slot);
  m_resources.NoteUse(record);
}

/// What an asynchronous pass uses must stay until the graphics queue waits for it.
int CompiledGraph::ReleasePassAfterAsync(Type type, int slot, int passIndex) const {
  int waiting = -1;
  for (int i = passIndex; i < PassCount() && waiting < 0; ++i) {
    // A later asynchronous pass will do as well, since a wait for it covers the earlier ones.
    if (Pass(i).pass->enableAsyncCompute) waiting = Pass(i).syncFromPassIndex;
  }
  if (waiting < 0 && !Pass(passIndex).hasSideEffect) {
    throw InvalidOperationError(
        Format("{0} resource '{1}' in asynchronous pass '{2}' is missing synchronization on the graphics pipeline.",
               type, m_resources.RecordAt(type, slot).name, Pass(passIndex).pass->name));
  }
  // The release goes to the last live pass before the wait. If pass 4 is the last user, pass 9
  // waits for asynchronous pass 6 and pass 8 is culled, that is pass 7. The walk back stops at
  // passIndex at the latest, since that pass is live and lies before the wait.
  int release = (waiting < 0 ? PassCount() : waiting) - 1;
  while (Pass(release).culled) --release;
  return release;
}

void CompiledGraph::MergeRenderPasses() {
  // These debug clears bind targets of their own between passes, which an open render pass would
  // not allow.
  if (m_debug.clearRenderTargetsAtCreation || m_debug.clearRenderTargetsAtRelease) return;
  for (int first = 0; first < PassCount(); ++first) {
    if (Pass(first).culled || !CanMerge(*Pass(first).pass)) continue;
    const int last = LastOfChain(first);
    for (int i = first; i <= last; ++i) {
      Pass(i).beginPass = i == first;
      Pass(i).endPass = i == last;
    }
    // The targets are opened once, with the first pass's entry, so that must carry the store
    // actions meant for the end of the chain.
    Pass(first).depthStoreAction = Pass(last).depthStoreAction;
    Pass(first).colorStoreActions = Pass(last).colorStoreActions;
    first = last;
  }
}

// Only a pass that can merge moves the end, so set-up and profiler passes after the last of them
// stay outside the render pass.
int CompiledGraph::LastOfChain(int first) {
  int last = first;
  for (int i = first + 1; i < PassCount(); ++i) {
    const RenderGraphPass& pass = *Pass(i).pass;
    if (Pass(i).culled) continue;
    // Tested before the passes that can be ignored, because a set-up pass may create a texture
    // too.
    if (RebindsTargets(Pass(i))) break;
    if (CouldGraphicsCombineIgnore(pass)) continue;
    if (!CanMerge(pass) || !SameAttachments(pass, *Pass(first).pass)) break;
    last = i;
  }
  return last;
}

/// A texture is bound to be cleared at its creation.
bool CompiledGraph::RebindsTargets(const CompiledPassInfo& info) {
  return std::ranges::any_of(info.resourceCreateList[Type::Texture], [this](int slot) {
    const TextureDesc& desc = m_resources.TextureAt(slot).desc;
    return desc.clearBuffer || desc.clearAfterFirstAlloc;
  });
}

// The bound itself is excluded, so -1 searches from the first pass on; the result is -1 when no
// live pass is found. For {2, 5, 7} with 5 culled, the answer after 2 is 7.
int CompiledGraph::FirstLiveAfter(const std::vector<int>& passes, int after) const {
  const auto found = std::ranges::find_if(passes, [&](int pass) { return pass > after && !Pass(pass).culled; });
  return found == passes.end() ? -1 : *found;
}

int CompiledGraph::LastLiveBefore(const std::vector<int>& passes, int before) const {
  const auto found =
      std::find_if(passes.rbegin(), passes.rend(), [&](int pass) { return pass < before && !Pass(pass).culled; });
  return found == passes.rend() ? -1 : *found;
}

}  // namespace Tessaroc::Rendering
