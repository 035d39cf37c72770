/*
 * Declares a short-lived bundle of references to one graph's state, which owns nothing and must
 * not outlive that graph.
 */
#pragma once

#include "render/graph/compiled_graph.h"

namespace Tessaroc::Rendering {

/// Runs compiled passes: makes their resources, binds their attachments, calls their functions and releases.
struct PassRunner {
  // RenderGraph::RunPass fills these by position, so a change of their order has to be made there
  // too.
  const RenderGraphParameters& parameters;
  RenderGraphResourceRegistry& resources;
  RendererLists& lists;
  RenderGraphObjectPool& pool;
  const RenderGraphDefaultResources& defaults;
  // Needed to find the fence of an earlier pass.
  const CompiledGraph& graph;

  void Run(CompiledPassInfo& info) const;

 private:
  void Submit(Host::CommandBuffer& cmd) const;
  void RecordAndSubmit(CompiledPassInfo& info, Host::CommandBuffer& cmd) const;
  void CallFunction(const RenderGraphPass& pass, Host::CommandBuffer& cmd) const;
  void RunBlit(const RenderGraphPass& pass, Host::CommandBuffer& cmd) const;
  // Defined in the source file, so it can be instantiated only there.
  template <class CommandBuffer>
  void Call(const RenderGraphPass& pass, CommandBuffer&& cmd) const;
};

}  // namespace Tessaroc::Rendering
