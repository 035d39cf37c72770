/*
 * Records passes, compiles and runs them, then resets the graph for the next execution.
 * RecordAndExecute opens an execution and returns an object whose disposal calls Execute; passes
 * and resources are added in between. Execute goes through CompileAndRun to RunPass, which hands a
 * pass to a PassRunner unless it was culled. In immediate mode OnPassAdded runs a pass as soon as
 * it is added, and Execute has only the tidying left. FinishExecution follows success and failure
 * alike and clears the passes, the compiled graph and the renderer lists.
 */
#include "render/graph/render_graph.h"

#include "base/format.h"
#include "base/scope_exit.h"
#include "host/gfx/render_settings.h"
#include "host/system/console.h"
#include "render/graph/pass_runner.h"

namespace Tessaroc::Rendering {

using OtherType = RendererLists::OtherType;

RenderGraphExecution::~RenderGraphExecution() {
  // Dispose can throw in contextless testing, and an exception that leaves a destructor ends the
  // program.
  if (!m_disposed) Host::Console::Guard([this] { Dispose(); });
}

void RenderGraphExecution::Dispose() {
  // Set before Execute, so that the destructor does not execute a second time when this throws.
  m_disposed = true;
  m_graph->Execute();
}

RenderGraph::RenderGraph(std::string name) : m_name(std::move(name)) {
  Registered().graphs.push_back(this);
  Registered().onGraphRegistered(*this);
}

RenderGraph::~RenderGraph() {
  Host::Console::Guard([this] { Cleanup(); });
}

void RenderGraph::Log(std::string_view format, const auto&... arguments) {
  if (m_debug.enableLogging) (m_frameLog += Format(format, arguments...)) += '\n';
}

RenderGraphExecution RenderGraph::RecordAndExecute(const RenderGraphParameters& parameters) {
  if (m_recording) throw InvalidOperationError("The render graph has an open execution already.");
  m_parameters = parameters;
  // PassRunner::Submit does nothing without a context, so testing records commands without handing
  // them over.
  if (parameters.invalidContextForTesting) m_parameters.scriptableRenderContext = nullptr;
  m_recording = true;
  m_exceptionWasRaised = false;
  m_resources.BeginGraph(m_executionCount++, parameters.currentFrameIndex);
  m_defaults.Import(m_resources);
  Log("{0}_{1}", parameters.executionName, parameters.executeInstanceId);
  return RenderGraphExecution(*this);
}

void RenderGraph::EndFrame() {
  m_resources.PurgeUnusedResources();
  // The exchange makes each flag a request for one frame: it is switched off as it is read. The
  // log itself is cleared every frame, printed or not.
  if (std::exchange(m_debug.logFrameInformation, false)) Host::Console::Log(m_frameLog);
  if (std::exchange(m_debug.logResources, false)) Host::Console::Log(m_resources.DescribePools());
  m_frameLog.clear();
}

void RenderGraph::Cleanup() {
  if (m_recording) throw InvalidOperationError("The render graph cannot be cleaned up during an execution.");
  m_resources.Cleanup();
  m_pool.Cleanup();
  // The destructor calls this again after an explicit Cleanup. The graph is then no longer in the
  // list, erase returns 0 and the event is not raised twice.
  if (std::erase(Registered().graphs, this) > 0) Registered().onGraphUnregistered(*this);
}

void RenderGraph::BeginRecordNewCamera(int64_t instanceId) {
  m_currentCameraInstanceId = instanceId;
  m_currentProfilerId = 0;
  Log("Camera {0} from pass {1}", instanceId, m_passes.Size());
}

RenderGraphResourceRegistry& RenderGraph::Resources() {
  if (!m_recording) throw InvalidOperationError("RenderGraph.RecordAndExecute was not called before recording.");
  return m_resources;
}

void RenderGraph::CreateTextureIfInvalid(const TextureDesc& desc, TextureHandle& handle) {
  if (!handle.IsValid()) handle = CreateTexture(desc);
}

TextureHandle RenderGraph::CreateSubTexture(TextureHandle parent, int miplevel, Host::CubeFace face, int depthSlice,
                                            SurfaceType surfaceType) {
  return Resources().CreateSubTexture(parent, miplevel, face, depthSlice, surfaceType);
}

TextureHandle RenderGraph::ImportTexture(const Host::Ref<Host::Texture>& texture, bool /*isBuiltin*/) {
  return Resources().ImportTexture(texture.Get());
}

RenderGraph::CameraTargets RenderGraph::ImportBackbuffer(const Host::Camera& camera) {
  if (camera.target) {
    const TextureHandle whole = Resources().ImportCameraTarget(*camera.target);
    // A target with format None and 24 depth bits, for example, gives a null color handle and a
    // sub-texture for depth.
    const auto side = [&](bool exists, SurfaceType surface) {
      return exists ? CreateSubTexture(whole, 0, Host::CubeFace::Unknown, 0, surface) : TextureHandle();
    };
    const Host::TextureSpec& spec = camera.target->Spec();
    return {side(spec.format != Host::PixelFormat::None, SurfaceType::RenderTextureColor),
            side(spec.depthBits > 0, SurfaceType::RenderTextureDepth)};
  }
  TextureDesc desc(camera.PixelWidth(), camera.PixelHeight());
  desc.colorFormat = VerifiedGraphicsFormat::Get(RenderTextureFormat::Default, ReadWriteMode::Default);
  desc.depthBufferBits = 24;
  desc.wrapMode = Host::WrapMode::Clamp;
  desc.filterMode = Host::FilterMode::Bilinear;
  // A setting of 0 becomes 1 sample, while 4 stays 4.
  desc.msaaSamples = std::max(Host::Graphics::Settings().antiAliasing, 1);
  const TextureHandle both = Resources().ImportBackbuffer(Host::TextureView::BackBuffer(), desc, true);
  return {both, both};
}

TextureHandle RenderGraph::ImportBackbuffer(Host::TextureView target) {
  return Resources().ImportBackbuffer(target, {}, false);
}

TextureHandle RenderGraph::CreateSharedTexture(const TextureDesc& desc, bool explicitRelease) {
  // Uses m_resources without the recording check of Resources(), since shared textures outlive a
  // single execution.
  return m_resources.CreateSharedTexture(desc, explicitRelease);
}

void RenderGraph::RefreshSharedTextureDesc(TextureHandle texture, const TextureDesc& desc) {
  m_resources.RefreshSharedTextureDesc(texture, desc);
}

BufferHandle RenderGraph::ImportBuffer(std::shared_ptr<const Host::Buffer> buffer, bool forceRelease) {
  return Resources().ImportBuffer(std::move(buffer), forceRelease);
}

RendererListHandle RenderGraph::CreateShadowRendererList(const Host::ShadowDrawSettings& settings) {
  return m_lists.Add(RendererLists::Other{OtherType::Shadow, {}, settings});
}

RendererListHandle RenderGraph::CreateSkyboxRendererList(const Host::Camera& camera) {
  // Only the camera's address is kept, and it is followed when the pass draws, so the camera must
  // live until the passes have run.
  return m_lists.Add(RendererLists::Other{OtherType::Skybox, &camera});
}

RendererListHandle RenderGraph::CreateGizmoRendererList(const Host::Camera& camera) {
  return m_lists.Add(RendererLists::Other{OtherType::Gizmos, &camera});
}

RendererListHandle RenderGraph::CreateWireOverlayRendererList(const Host::Camera& camera) {
  return m_lists.Add(RendererLists::Other{OtherType::WireOverlay, &camera});
}

RenderGraphPass& RenderGraph::AddPass(PassType type, std::string_view name, void* data) {
  // Called just for its check, which throws when no execution is open.
  Resources();
  RenderGraphPass& pass = m_passes.Append();
  // Append has already counted the new pass, so the first one gets index 0.
  pass.Initialize(type, m_passes.Size() - 1, name, data);
  return pass;
}

void RenderGraph::OnPassAdded(const RenderGraphPass& pass) {
  // With no command buffer nothing can run here, and Execute reports the lack of one at the end.
  if (!m_debug.immediateMode || !m_recording || !m_parameters.commandBuffer) return;
  CompiledPassInfo& info = m_compiled.CompileImmediately(pass);
  m_resources.BeginExecute();
  RunPass(info);
}

void RenderGraph::Execute() {
  // Declared outside the try, so it runs after the handler, also when that rethrows. The handler
  // therefore still sees this execution's parameters and flag, which the reset clears.
  const ScopeExit finish([this] { FinishExecution(); });
  try {
    if (!m_parameters.commandBuffer) {
      throw InvalidOperationError("RenderGraph.RecordAndExecute was not called before executing the render graph.");
    }
    if (!m_debug.immediateMode) CompileAndRun();
  } catch (...) {
    // RunPass sets the flag once it has logged an exception with the pass's name. An exception
    // from elsewhere, such as compiling, arrives with the flag unset and has its details logged
    // here.
    const bool logged = std::exchange(m_exceptionWasRaised, true);
    if (m_parameters.invalidContextForTesting) throw;
    Host::Console::Error("Render Graph Execution error");
    if (!logged) Host::Console::CurrentException();
  }
}

void RenderGraph::CompileAndRun() {
  Host::CommandBuffer& cmd = *m_parameters.commandBuffer;
  Log("Frame {0}: {1} passes", m_parameters.currentFrameIndex, m_passes.Size());
  if (m_debug.disablePassCulling) Log("- Pass Culling Disabled -");
  // The samples close also when a pass throws, as the samples of the passes do.
  const auto endSample = [&cmd] { cmd.EndSample(); };
  cmd.BeginSample("ExecuteRenderGraph");
  const ScopeExit endExecute(endSample);
  {
    cmd.BeginSample("CompileRenderGraph");
    // The inner block ends this sample before the first pass runs, so the passes are not measured
    // as compile time.
    const ScopeExit endCompile(endSample);
    m_compiled.Compile(m_passes, m_parameters);
    if (m_debug.enableLogging) LogRendererLists();
  }
  m_resources.BeginExecute();
  for (int i = 0; i < m_compiled.PassCount(); ++i) RunPass(m_compiled.Pass(i));
}

void RenderGraph::LogRendererLists() {
  Log("Renderer lists:");
  for (int i = 0; i < m_compiled.PassCount(); ++i) {
    const CompiledPassInfo& info = m_compiled.Pass(i);
    // A pass culled because of its renderer lists stays in the log, so that the lists behind the
    // decision can be seen.
    if (info.culled && !info.culledByRendererList) continue;
    for (const RendererListHandle list : info.pass->usedRendererListList) {
      Log("  [{0}] {1}", info.pass->index, m_lists.Describe(list));
    }
  }
}

void RenderGraph::RunPass(CompiledPassInfo& info) {
  const RenderGraphPass& pass = *info.pass;
  if (pass.generateDebugData) Log("  [{0}] {1}{2}", pass.index, pass.name, info.culled ? " (culled)" : "");
  if (info.culled) return;
  // Culled passes have returned by now, so only a pass that is about to run needs a function. The
  // throw is outside the try below, which leaves the logging to Execute.
  if (!pass.HasRenderFunc()) {
    throw InvalidOperationError(Format("RenderPass {0} was not provided with an execute function.", pass.name));
  }
  try {
    PassRunner{m_parameters, m_resources, m_lists, m_pool, m_defaults, m_compiled}.Run(info);
  } catch (...) {
    // In contextless testing the exception goes to the caller and nothing is logged.
    if (m_parameters.invalidContextForTesting) throw;
    m_exceptionWasRaised = true;
    Host::Console::Error(Format("Render Graph Execution error at pass {0} ({1})", pass.name, pass.index));
    Host::Console::CurrentException();
    throw;
  }
}

void RenderGraph::FinishExecution() {
  if (m_recording) Host::Console::Guard([this] { onExecuted(m_compiled); });
  // Passes that run while others are still being recorded cannot know which of them uses a
  // resource last. What is still created is therefore released here, while the command buffer is
  // at hand and before EndGraph.
  if (m_debug.immediateMode && m_parameters.commandBuffer) {
    for (const RenderGraphResourceType type : kResourceTypes) {
      for (int slot = 1; slot < m_resources.Count(type); ++slot) {
        if (m_resources.IsCreated(type, slot)) m_resources.ReleasePooled(type, slot, *m_parameters.commandBuffer);
      }
    }
  }
  // The compiled entries point to the recorded passes, so they are cleared before the passes.
  m_compiled.Clear();
  m_passes.Clear();
  m_pool.EndExecution();
  m_lists.Clear();
  // Tells the registry whether the execution failed and resets the flag in the same step.
  m_resources.EndGraph(std::exchange(m_exceptionWasRaised, false));
  // The null buffer is what makes a later Execute without a new RecordAndExecute report an error.
  m_parameters.commandBuffer = nullptr;
  m_recording = false;
}

namespace {

/// The pass itself opens and closes the sample.
void NoMoreToDo(EmptyPassData&, RenderGraphContext&) {}

}  // namespace

RenderGraphProfilingScope::RenderGraphProfilingScope(RenderGraph& graph, std::string_view name) : m_graph(&graph) {
  graph.Log("{0} from pass {1}", name, graph.m_passes.Size());
  ++graph.m_currentProfilerId;
  auto begin = graph.AddProfilerPass("BeginProfile");
  begin.SetSampler(kReleaseSampler);
  begin.SetGroupName(name);
  begin.SetBegin();
  // RunPass throws for a pass without a function, so even a pass that only opens a sample has to
  // set one.
  begin.SetRenderFunc(&NoMoreToDo);
}

void RenderGraphProfilingScope::Dispose() {
  // Emptying the pointer turns a second call, such as the destructor's after an explicit Dispose,
  // into a no-op. A scope that was moved from is null in the same way.
  RenderGraph* graph = std::exchange(m_graph, nullptr);
  // Close the scope before its execution: adding a pass throws once recording has ended, so no end
  // pass is added then.
  if (!graph || !graph->IsRecording()) return;
  auto end = graph->AddProfilerPass("EndProfile");
  end.SetSampler(kReleaseSampler);
  end.SetGroupName(graph->Name());
  end.SetEnd();
  end.SetRenderFunc(&NoMoreToDo);
}

}  // namespace Tessaroc::Rendering
