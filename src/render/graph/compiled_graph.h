#pragma once

#include "render/graph/parameters.h"
#include "render/graph/pass.h"
#include "render/graph/renderer_lists.h"

namespace Tessaroc::Rendering {

struct CompiledPassState {
  const RenderGraphPass* pass = nullptr;
  int refCount = 0;
  bool culled = false;
  bool culledByRendererList = false;
  bool hasSideEffect = false;
  bool executed = false;  ///< Its function has returned.

  int syncToPassIndex = -1;
  int syncFromPassIndex = -1;
  bool needGraphicsFence = false;
  Host::Fence fence;

  // In a merged chain only the first begins and only the last ends. The first stores as the last would.
  bool beginPass = false;
  bool endPass = false;
  Host::StoreAction depthStoreAction{};
  std::array<Host::StoreAction, kMaxMRTCount> colorStoreActions{};
};

struct CompiledPassInfo : CompiledPassState {
  PerResourceType<std::vector<int>> resourceCreateList;
  PerResourceType<std::vector<int>> resourceReleaseList;
};

/// Decides which passes run, when each resource is made and released, and which passes share their targets.
class CompiledGraph {
 public:
  CompiledGraph(RenderGraphResourceRegistry& resources, RendererLists& lists,
                const RenderGraphDefaultResources& defaults, const RenderGraphDebugParams& debug)
      : m_resources(resources), m_lists(lists), m_defaults(defaults), m_debug(debug) {}

  /// In the order of recording.
  int PassCount() const { return m_passes.Size(); }
  const CompiledPassInfo& Pass(int index) const { return m_passes[index]; }
  CompiledPassInfo& Pass(int index) { return m_passes[index]; }

  /// The names of the passes that ran, without those of profiling scopes.
  std::vector<std::string> ExecutedPassNames() const;

  void Compile(const ReusedList<RenderGraphPass>& passes, const RenderGraphParameters& parameters);
  /// Appends a pass that runs at once. It creates what it writes first, and releases only what is transient.
  CompiledPassInfo& CompileImmediately(const RenderGraphPass& pass);
  void Clear() { m_passes.Clear(); }

 private:
  using Type = RenderGraphResourceType;

  struct CompiledResourceInfo {
    std::vector<int> producers;
    std::vector<int> consumers;
    int refCount = 0;
  };

  CompiledPassInfo& AppendPass(const RenderGraphPass& pass);
  void CountReferences(Type type);
  void CullUnreadPasses();
  /// Those of the passes that are left, whatever kind of culling follows.
  void CreateRendererLists();
  void CullByRendererLists();

  void SubstituteOutput(int passIndex, Type type, RenderGraphPass::Write write);
  int ResolveFallback(int passIndex, RenderGraphPass::Write write);
  void BecomeViewOf(int slot, int fallback, int passIndex);

  void Synchronize();
  void PlanLifetime(Type type, int slot);
  int ReleasePassAfterAsync(Type type, int slot, int passIndex) const;

  void MergeRenderPasses();
  int LastOfChain(int first);
  bool RebindsTargets(const CompiledPassInfo& info);

  // These give -1 when there is none.
  int FirstLiveAfter(const std::vector<int>& passes, int after) const;
  int LastLiveBefore(const std::vector<int>& passes, int before) const;

  RenderGraphResourceRegistry& m_resources;
  RendererLists& m_lists;
  const RenderGraphDefaultResources& m_defaults;
  const RenderGraphDebugParams& m_debug;
  ReusedList<CompiledPassInfo> m_passes;
  PerResourceType<ReusedList<CompiledResourceInfo>> m_usage;
  std::vector<const CompiledResourceInfo*> m_unread;
};

}  // namespace Tessaroc::Rendering
