#pragma once

#include "render/graph/pass.h"

// A builder declares what one pass uses. Each operation returns the handle to use from then on, and throws
// ArgumentError for a handle that is null or stale. Pass functions are plain function pointers, so a lambda cannot
// capture.
namespace Tessaroc::Rendering {

class RenderGraph;

/// Lets a record of handles declare its reads on any kind of pass.
class IRenderGraphPassBuilderReader {
 public:
  /// For a texture that falls back to black and has no writer yet, this may give a default texture.
  virtual TextureHandle ReadTexture(TextureHandle texture) = 0;
  virtual BufferHandle ReadBuffer(BufferHandle buffer) = 0;

 protected:
  ~IRenderGraphPassBuilderReader() = default;
};

/// All the operations; each kind of builder offers those that suit it.
class PassBuilder : public IRenderGraphPassBuilderReader {
 public:
  using LoadAction = Host::LoadAction;
  using StoreAction = Host::StoreAction;

  PassBuilder(RenderGraph& graph, RenderGraphPass& pass) : m_pass(&pass), m_graph(&graph) {}
  PassBuilder(PassBuilder&& other) noexcept
      : m_pass(other.m_pass), m_graph(other.m_graph), m_disposed(std::exchange(other.m_disposed, true)) {}
  ~PassBuilder();

  TextureHandle ReadTexture(TextureHandle texture) final;
  BufferHandle ReadBuffer(BufferHandle buffer) final;
  /// Lets the pass be culled with the list.
  RendererListHandle DependsOn(RendererListHandle list);

  /// Ends the declaration, as the destructor does. The pass is in the graph either way.
  void Dispose();

 protected:
  /// A fallback stands in for the resource when the pass is culled because its renderer lists are empty.
  TextureHandle WriteTexture(TextureHandle texture, TextureHandle fallback = {});
  TextureHandle ReadWriteTexture(TextureHandle texture);
  BufferHandle WriteBuffer(BufferHandle buffer);

  // These live inside the pass alone. A handle lends its description.
  TextureHandle CreateTransientTexture(const TextureDesc& desc);
  TextureHandle CreateTransientTexture(TextureHandle like);
  BufferHandle CreateTransientBuffer(const BufferDesc& desc);
  BufferHandle CreateTransientBuffer(BufferHandle like);

  // These return the resolve target when there is one.
  TextureHandle UseColorBuffer(TextureHandle texture, int index, LoadAction load, Host::Color clearColor,
                               StoreAction store, TextureHandle resolveTarget = {}, TextureHandle fallback = {},
                               TextureHandle resolveTargetFallback = {});
  TextureHandle UseDepthBuffer(TextureHandle texture, DepthAccess access, LoadAction load, float clearDepth,
                               uint32_t clearStencil, StoreAction store, TextureHandle resolveTarget = {},
                               TextureHandle fallback = {}, TextureHandle resolveTargetFallback = {});

  RendererListHandle UseRendererList(RendererListHandle list) { return DependsOn(list); }
  void AllowPassCulling(bool allow) { m_pass->allowPassCulling = allow; }
  void AllowRendererListCulling(bool allow) { m_pass->allowRendererListCulling = allow; }
  void EnableAsyncCompute(bool enable) { m_pass->enableAsyncCompute = enable; }
  void GenerateDebugData(bool generate) { m_pass->generateDebugData = generate; }

  RenderGraphPass* m_pass;

 private:
  RenderGraphResourceRegistry& Resources() const;
  int RootOf(TextureHandle texture) const;
  bool NeedsBlackFallback(int root) const;

  RenderGraph* m_graph;
  bool m_disposed = false;
};

template <class PassData, class Context>
class TypedPassBuilder : public PassBuilder {
 public:
  using Func = PassFunc<PassData, Context>;
  using PassBuilder::PassBuilder;

  /// Pooled and not reset: assign every field. See RenderGraphObjectPool for data that holds something.
  PassData& Data() const { return *static_cast<PassData*>(m_pass->data); }

 protected:
  void SetRenderFunc(Func function) {
    m_pass->function = reinterpret_cast<void (*)()>(function);
    m_pass->invoke = [](const RenderGraphPass& pass, void* context) {
      reinterpret_cast<Func>(pass.function)(*static_cast<PassData*>(pass.data), *static_cast<Context*>(context));
    };
  }
};

/// For a pass that records into the host's command buffer itself. It is never merged with another.
template <class PassData>
class RenderGraphBuilder : public TypedPassBuilder<PassData, RenderGraphContext> {
  using Base = typename RenderGraphBuilder::TypedPassBuilder;

 public:
  using Base::AllowPassCulling;
  using Base::AllowRendererListCulling;
  using Base::Base;
  using Base::CreateTransientBuffer;
  using Base::CreateTransientTexture;
  using Base::EnableAsyncCompute;
  using Base::GenerateDebugData;
  using Base::ReadWriteTexture;
  using Base::SetRenderFunc;
  using Base::UseColorBuffer;
  using Base::UseDepthBuffer;
  using Base::UseRendererList;
  using Base::WriteBuffer;
  using Base::WriteTexture;
};

/// For a pass that has no targets and is never culled.
template <class PassData, class Context = SetupGraphContext>
class SetupRenderGraphBuilder : public TypedPassBuilder<PassData, Context> {
  using Base = typename SetupRenderGraphBuilder::TypedPassBuilder;

 public:
  using Base::Base;
  using Base::WriteBuffer;

  void SetSetupFunc(typename Base::Func function) { this->SetRenderFunc(function); }
};

template <class PassData>
using BufferSetupRenderGraphBuilder = SetupRenderGraphBuilder<PassData, BufferSetupGraphContext>;

/// For a pass that is never culled and does not part passes that can be merged. It opens a sample, or with SetEnd
/// closes the one open, before its function runs.
template <class PassData>
class ProfilerRenderGraphBuilder : public TypedPassBuilder<PassData, RenderGraphContext> {
  using Base = typename ProfilerRenderGraphBuilder::TypedPassBuilder;

 public:
  using Base::Base;
  using Base::SetRenderFunc;

  void SetSampler(std::string_view sampler) { this->m_pass->profiler.sampler = sampler; }
  void SetBegin() { this->m_pass->profiler.isBegin = true; }
  void SetEnd() { this->m_pass->profiler.isBegin = false; }
  void SetGroupName(std::string_view name) { this->m_pass->profiler.groupName = name; }

 private:
  // A profiler pass declares no resources.
  using Base::DependsOn;
  using Base::ReadBuffer;
  using Base::ReadTexture;
};

template <class PassData>
class GraphicsRenderGraphBuilder : public TypedPassBuilder<PassData, GraphicsGraphContext> {
  using Base = typename GraphicsRenderGraphBuilder::TypedPassBuilder;
  using LoadAction = Host::LoadAction;
  using StoreAction = Host::StoreAction;

 public:
  using Base::AllowPassCulling;
  using Base::AllowRendererListCulling;
  using Base::Base;
  using Base::CreateTransientTexture;
  using Base::SetRenderFunc;
  using Base::UseRendererList;

  TextureHandle SetColorAttachment(TextureHandle texture, int index, LoadAction load, Host::Color clearColor,
                                   StoreAction store, TextureHandle resolveTarget = {}, TextureHandle fallback = {},
                                   TextureHandle resolveTargetFallback = {}) {
    return this->UseColorBuffer(texture, index, load, clearColor, store, resolveTarget, fallback,
                                resolveTargetFallback);
  }
  TextureHandle SetColorAttachment(TextureHandle texture, int index, LoadAction load, StoreAction store) {
    return SetColorAttachment(texture, index, load, Host::Color(0), store);
  }

  /// Read and written; it clears to far.
  TextureHandle SetDepthAttachment(TextureHandle texture, LoadAction load, StoreAction store,
                                   TextureHandle resolveTarget = {}, TextureHandle fallback = {},
                                   TextureHandle resolveTargetFallback = {}) {
    return this->UseDepthBuffer(texture, DepthAccess::ReadWrite, load, 1, 0, store, resolveTarget, fallback,
                                resolveTargetFallback);
  }
};

/// For one procedural draw, which the graph records after the set-up function.
template <class PassData>
class BlitRenderGraphBuilder : public TypedPassBuilder<PassData, BlitGraphContext> {
  using Base = typename BlitRenderGraphBuilder::TypedPassBuilder;
  using LoadAction = Host::LoadAction;
  using StoreAction = Host::StoreAction;

 public:
  using Base::AllowPassCulling;
  using Base::Base;
  using Base::CreateTransientTexture;

  /// Bound as "_SourceTex".
  TextureHandle SetSource(TextureHandle source, Host::Surface subElement = Host::Surface::Default) {
    Blit().sourceSubElement = subElement;
    return Blit().source = this->ReadTexture(source);
  }

  TextureHandle SetColorDestination(TextureHandle destination, int index, LoadAction load, Host::Color clearColor,
                                    StoreAction store, TextureHandle fallback = {}) {
    return this->UseColorBuffer(destination, index, load, clearColor, store, {}, fallback);
  }
  TextureHandle SetColorDestination(TextureHandle destination, int index, bool discardPreviousContent) {
    return SetColorDestination(destination, index, LoadFor(discardPreviousContent), Host::Color(0), StoreAction::Store);
  }
  TextureHandle SetColorDestination(TextureHandle destination, bool discardPreviousContent) {
    return SetColorDestination(destination, 0, discardPreviousContent);
  }

  TextureHandle SetDepthDestination(TextureHandle destination, LoadAction load, StoreAction store,
                                    TextureHandle fallback = {}) {
    return this->UseDepthBuffer(destination, DepthAccess::ReadWrite, load, 1, 0, store, {}, fallback);
  }
  TextureHandle SetDepthDestination(TextureHandle destination, bool discardPreviousContent) {
    return SetDepthDestination(destination, LoadFor(discardPreviousContent), StoreAction::Store);
  }

  /// Pass -1 draws them all. Without a material the pass fails when it runs.
  void SetMaterial(const Host::Material* material, int shaderPass) {
    Blit().material = material;
    Blit().pass = shaderPass;
  }
  // These two take effect when the first destination is the back buffer.
  void SetFlip(bool flip) { Blit().flip = flip; }
  void RequireSrgbConversion(bool require) { Blit().requireSrgbConversion = require; }

  void SetViewport(Host::Rect pixels) { Blit().viewport = pixels; }
  void SetTopology(Host::Topology topology, int vertexCount, int instanceCount) {
    Blit().meshTopology = topology;
    Blit().vertexCount = vertexCount;
    Blit().instanceCount = instanceCount;
  }

  /// Required, even if it does nothing.
  void SetSetupFunc(BlitSetupFunc<PassData> function) { this->SetRenderFunc(function); }

 private:
  static LoadAction LoadFor(bool discard) { return discard ? LoadAction::DontCare : LoadAction::Load; }
  BlitSettings& Blit() { return this->m_pass->blit; }
};

/// For one dispatch, which the graph records after the function has set its size.
template <class PassData>
class ComputeRenderGraphBuilder : public TypedPassBuilder<PassData, ComputeGraphContext> {
  using Base = typename ComputeRenderGraphBuilder::TypedPassBuilder;

 public:
  using Base::AllowPassCulling;
  using Base::Base;
  using Base::CreateTransientBuffer;
  using Base::CreateTransientTexture;
  using Base::ReadWriteTexture;
  using Base::SetRenderFunc;
  using Base::WriteBuffer;
  using Base::WriteTexture;

  void SetComputeShader(const Host::Ref<Host::Shader>& shader) { this->m_pass->compute.computeShader = shader; }
  void SetKernel(int kernelIndex) { this->m_pass->compute.kernelIndex = kernelIndex; }
};

}  // namespace Tessaroc::Rendering
