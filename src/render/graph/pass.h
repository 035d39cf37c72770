#pragma once

#include <array>
#include <string>
#include <vector>

#include "render/graph/command_buffers.h"
#include "render/graph/default_resources.h"
#include "render/graph/object_pool.h"
#include "render/graph/resource_registry.h"

namespace Tessaroc::Rendering {

inline constexpr int kMaxMRTCount = Host::kMaxColorTargets;

/// The one sample that every pass and every profiling scope opens.
inline constexpr std::string_view kReleaseSampler = "RenderGraph_Release";

BOOST_DEFINE_ENUM_CLASS(PassType, Legacy, Setup, BufferSetup, Blit, Graphics, Compute, Profiler)

enum class DepthAccess { Read = 1, Write = 2, ReadWrite = 3 };

struct EmptyPassData {};

/// What a pass function gets beside its data. It must keep none of it.
template <class CommandBuffer>
struct PassContext {
  CommandBuffer& cmd;
  RenderGraphObjectPool& renderGraphPool;
  const RenderGraphDefaultResources& defaultResources;
};

using SetupGraphContext = PassContext<SetupCommandBuffer>;
using BufferSetupGraphContext = PassContext<BufferSetupCommandBuffer>;
using BlitGraphContext = PassContext<BlitCommandBuffer>;
using GraphicsGraphContext = PassContext<GraphicsCommandBuffer>;
using ComputeGraphContext = PassContext<ComputeCommandBuffer>;

struct RenderGraphContext : PassContext<Host::CommandBuffer> {
  Host::RenderContext* renderContext;  ///< Null in contextless testing.
};

// What each kind of pass runs. Plain function pointers, so a lambda cannot capture.
template <class PassData, class Context>
using PassFunc = void (*)(PassData& data, Context& context);
template <class PassData>
using BaseRenderFunc = PassFunc<PassData, RenderGraphContext>;
template <class PassData>
using SetupFunc = PassFunc<PassData, SetupGraphContext>;
template <class PassData>
using BufferSetupFunc = PassFunc<PassData, BufferSetupGraphContext>;
template <class PassData>
using BlitSetupFunc = PassFunc<PassData, BlitGraphContext>;
template <class PassData>
using GraphicsRenderFunc = PassFunc<PassData, GraphicsGraphContext>;
template <class PassData>
using ComputeRenderFunc = PassFunc<PassData, ComputeGraphContext>;

struct RenderGraphColorAttachment {
  TextureHandle texture;
  Host::LoadAction loadAction = Host::LoadAction::Load;
  Host::StoreAction storeAction = Host::StoreAction::Store;
  Host::Color clearColor{0};
  TextureHandle resolveTarget;
};

struct RenderGraphDepthAttachment {
  TextureHandle texture;
  Host::LoadAction loadAction = Host::LoadAction::Load;
  Host::StoreAction storeAction = Host::StoreAction::Store;
  float clearDepth = 1;
  uint32_t clearStencil = 0;
  TextureHandle resolveTarget;
};

struct BlitSettings {
  TextureHandle source;
  Host::Surface sourceSubElement = Host::Surface::Default;
  Host::Ref<const Host::Material> material;
  int pass = -1;
  bool flip = false;
  bool requireSrgbConversion = false;
  std::optional<Host::Rect> viewport;
  Host::Topology meshTopology = Host::Topology::Triangles;
  int vertexCount = 3;
  int instanceCount = 1;
};

/// A profiler pass opens the sample or closes it, before its function runs.
struct ProfilerSettings {
  std::string sampler{kReleaseSampler};
  bool isBegin = true;
  std::string groupName;  ///< What a profiler shows the sample under.
};

struct ComputeSettings {
  Host::Ref<const Host::Shader> computeShader;
  int kernelIndex = -1;
};

/// What a builder declared. Resources are named by their slots in the registry.
struct RenderGraphPass {
  struct Write {
    int root;
    int fallback;  ///< 0 for none.
  };

  void Initialize(PassType passType, int passIndex, std::string_view passName, void* passData);

  bool HasRenderFunc() const { return function != nullptr; }
  std::span<const RenderGraphColorAttachment> Colors() const {
    return std::span(colorAttachments).first(colorBufferMaxIndex + 1);
  }
  bool HasAttachments() const { return colorBufferMaxIndex >= 0 || depthAttachment.texture.IsValid(); }
  bool HasResolveTarget() const;
  /// The back buffer cannot be an attachment of a native pass.
  bool DisablesNativeRenderPass() const;

  PassType type = PassType::Legacy;
  std::string name;
  int index = -1;
  void* data = nullptr;
  void (*function)() = nullptr;
  /// Calls `function` with the types that it was given with.
  void (*invoke)(const RenderGraphPass& pass, void* context) = nullptr;

  bool enableAsyncCompute = false;
  bool allowPassCulling = true;
  bool allowRendererListCulling = true;
  bool generateDebugData = true;  ///< Whether the frame log lists it.

  RenderGraphDepthAttachment depthAttachment;
  std::array<RenderGraphColorAttachment, kMaxMRTCount> colorAttachments;
  int colorBufferMaxIndex = -1;
  BlitSettings blit;
  ComputeSettings compute;
  ProfilerSettings profiler;

  PerResourceType<std::vector<int>> resourceReadLists;
  PerResourceType<std::vector<Write>> resourceWriteLists;
  PerResourceType<std::vector<int>> transientResourceList;
  std::vector<RendererListHandle> usedRendererListList;
};

}  // namespace Tessaroc::Rendering
