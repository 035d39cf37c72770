#pragma once

#include <string>
#include <string_view>

#include "base/event.h"
#include "render/graph/builders.h"
#include "render/graph/compiled_graph.h"

namespace Tessaroc::Rendering {

/// Compiles and runs what was recorded, when it is disposed or destroyed. It must not outlive its graph.
class [[nodiscard]] RenderGraphExecution {
 public:
  explicit RenderGraphExecution(RenderGraph& graph) : m_graph(&graph) {}
  RenderGraphExecution(RenderGraphExecution&& other) noexcept
      : m_graph(other.m_graph), m_disposed(std::exchange(other.m_disposed, true)) {}
  ~RenderGraphExecution();

  /// Errors are logged, and the next execution starts clean. Only in contextless testing are they passed on.
  void Dispose();

 private:
  RenderGraph* m_graph;
  bool m_disposed = false;
};

/// The passes of a frame are recorded into this with what they read and write. It leaves out those whose results nobody
/// uses, and lends each resource from a pool for just the passes that need it. Main thread only.
class RenderGraph {
 public:
  struct Registry {
    std::vector<RenderGraph*> graphs;
    Event<void(RenderGraph&)> onGraphRegistered;
    Event<void(RenderGraph&)> onGraphUnregistered;
  };

  struct CameraTargets {
    TextureHandle color;
    TextureHandle depth;
  };

  /// The graphs that have not been cleaned up.
  static Registry& Registered() { return Global<Registry>(); }

  explicit RenderGraph(std::string name);
  RenderGraph(const RenderGraph&) = delete;
  RenderGraph& operator=(const RenderGraph&) = delete;
  ~RenderGraph();

  const std::string& Name() const { return m_name; }
  RenderGraphDebugParams& DebugParams() { return m_debug; }

  /// Raised after the passes have run, or one has failed, while the compiled graph can still be read.
  Event<void(const CompiledGraph&)> onExecuted;

  /// Opens an execution. What follows below needs one, and the handles it gives are valid in it alone.
  RenderGraphExecution RecordAndExecute(const RenderGraphParameters& parameters);
  /// Destroys the pooled resources that have not been used for more than 10 frames.
  void EndFrame();
  /// Destroys all resources and unregisters the graph.
  void Cleanup();

  bool IsRecording() const { return m_recording; }
  /// Heads the camera's passes in the frame log, and starts counting its profiling scopes again.
  void BeginRecordNewCamera(int64_t instanceId);
  int64_t CurrentCameraInstanceId() const { return m_currentCameraInstanceId; }
  /// The number of profiling scopes opened since the camera began.
  int CurrentProfilerId() const { return m_currentProfilerId; }
  const RenderGraphDefaultResources& DefaultResources() const { return m_defaults; }

  TextureHandle CreateTexture(const TextureDesc& desc) { return Resources().CreateTexture(desc); }
  TextureHandle CreateTexture(TextureHandle like) { return CreateTexture(GetTextureDesc(like)); }
  void CreateTextureIfInvalid(const TextureDesc& desc, TextureHandle& handle);
  TextureHandle CreateSubTexture(TextureHandle parent, int miplevel, Host::CubeFace face, int depthSlice,
                                 SurfaceType surfaceType = SurfaceType::Normal);
  TextureDesc GetTextureDesc(TextureHandle texture) { return m_resources.GetTextureDesc(texture); }

  /// A pass that writes an import is never culled. A built-in texture is imported as any other.
  TextureHandle ImportTexture(const Host::Ref<Host::Texture>& texture, bool isBuiltin = false);
  /// The back buffer as both, or the two sides of the camera's target texture, each null if it has none.
  CameraTargets ImportBackbuffer(const Host::Camera& camera);
  TextureHandle ImportBackbuffer(Host::TextureView target);

  /// Keeps its content between executions. Unless `explicitRelease`, it is dropped after 30 without a use.
  TextureHandle CreateSharedTexture(const TextureDesc& desc, bool explicitRelease = false);
  void RefreshSharedTextureDesc(TextureHandle texture, const TextureDesc& desc);
  void ReleaseSharedTexture(TextureHandle texture) { m_resources.ReleaseSharedTexture(texture); }

  BufferHandle CreateBuffer(const BufferDesc& desc) { return Resources().CreateBuffer(desc); }
  BufferHandle CreateBuffer(BufferHandle like) { return CreateBuffer(GetBufferDesc(like)); }
  BufferDesc GetBufferDesc(BufferHandle buffer) { return m_resources.GetBufferDesc(buffer); }
  /// Held until the execution ends; with `forceRelease`, until its last user has run.
  BufferHandle ImportBuffer(std::shared_ptr<const Host::Buffer> buffer, bool forceRelease = false);

  /// Built when the graph compiles, for the passes that are left after culling.
  RendererListHandle CreateRendererList(const Host::RendererListDesc& desc) { return m_lists.Add(desc); }
  /// One that was built beforehand, as Host::RenderContext::CreateRendererList builds them. It keeps its pass, also
  /// when it is empty, and must stay until the execution's commands have run.
  RendererListHandle CreateRendererList(const Host::RendererList& built) { return m_lists.Add(built); }
  RendererListHandle CreateShadowRendererList(const Host::ShadowDrawSettings& settings);
  RendererListHandle CreateSkyboxRendererList(const Host::Camera& camera);
  // These two keep their pass from being culled. They show an editor's aids, of which a player has none.
  RendererListHandle CreateGizmoRendererList(const Host::Camera& camera);
  RendererListHandle CreateWireOverlayRendererList(const Host::Camera& camera);

  template <class PassData = EmptyPassData>
  SetupRenderGraphBuilder<PassData> AddSetupPass(std::string_view name) {
    return {*this, AddPass(PassType::Setup, name, &m_pool.Get<PassData>())};
  }
  template <class PassData = EmptyPassData>
  BufferSetupRenderGraphBuilder<PassData> AddBufferSetupPass(std::string_view name) {
    return {*this, AddPass(PassType::BufferSetup, name, &m_pool.Get<PassData>())};
  }
  template <class PassData = EmptyPassData>
  BlitRenderGraphBuilder<PassData> AddBlitPass(std::string_view name) {
    return {*this, AddPass(PassType::Blit, name, &m_pool.Get<PassData>())};
  }
  template <class PassData = EmptyPassData>
  GraphicsRenderGraphBuilder<PassData> AddGraphicsPass(std::string_view name) {
    return {*this, AddPass(PassType::Graphics, name, &m_pool.Get<PassData>())};
  }
  template <class PassData = EmptyPassData>
  ComputeRenderGraphBuilder<PassData> AddComputePass(std::string_view name) {
    return {*this, AddPass(PassType::Compute, name, &m_pool.Get<PassData>())};
  }
  template <class PassData = EmptyPassData>
  ProfilerRenderGraphBuilder<PassData> AddProfilerPass(std::string_view name) {
    return {*this, AddPass(PassType::Profiler, name, &m_pool.Get<PassData>())};
  }
  template <class PassData = EmptyPassData>
  RenderGraphBuilder<PassData> AddRenderPass(std::string_view name) {
    return {*this, AddPass(PassType::Legacy, name, &m_pool.Get<PassData>())};
  }

  void AddMovePass(TextureHandle source, TextureHandle destination);
  void AddResolvePass(TextureHandle source, TextureHandle destination);
  /// As Host::CommandBuffer::Blit.
  void AddRawBlitPass(TextureHandle source, TextureHandle destination, const Host::Material* material = nullptr,
                      int shaderPass = -1);
  void AddGenerateMipmapsPass(TextureHandle texture);

 private:
  friend class PassBuilder;
  friend class RenderGraphExecution;
  friend class RenderGraphProfilingScope;

  /// Throws unless an execution is open.
  RenderGraphResourceRegistry& Resources();
  RenderGraphPass& AddPass(PassType type, std::string_view name, void* data);
  void OnPassAdded(const RenderGraphPass& pass);
  void Execute();
  void CompileAndRun();
  /// Those of the passes that were not culled before their lists were asked whether they are empty.
  void LogRendererLists();
  void RunPass(CompiledPassInfo& info);
  void FinishExecution();
  void Log(std::string_view format, const auto&... arguments);

  std::string m_name;
  RenderGraphDebugParams m_debug;
  RenderGraphParameters m_parameters;
  RenderGraphResourceRegistry m_resources{m_debug};
  RendererLists m_lists;
  RenderGraphObjectPool m_pool;
  RenderGraphDefaultResources m_defaults;
  ReusedList<RenderGraphPass> m_passes;
  CompiledGraph m_compiled{m_resources, m_lists, m_defaults, m_debug};
  std::string m_frameLog;
  int m_executionCount = 0;
  int64_t m_currentCameraInstanceId = 0;
  int m_currentProfilerId = 0;
  bool m_recording = false;
  bool m_exceptionWasRaised = false;
};

/// Puts the passes that are recorded during its life into a profiling sample.
class [[nodiscard]] RenderGraphProfilingScope {
 public:
  RenderGraphProfilingScope(RenderGraph& graph, std::string_view name);
  RenderGraphProfilingScope(RenderGraphProfilingScope&& other) noexcept
      : m_graph(std::exchange(other.m_graph, nullptr)) {}
  ~RenderGraphProfilingScope() { Dispose(); }

  void Dispose();

 private:
  RenderGraph* m_graph;
};

}  // namespace Tessaroc::Rendering
