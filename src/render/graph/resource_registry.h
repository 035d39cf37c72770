#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "render/graph/debug_params.h"
#include "render/graph/handles.h"
#include "render/graph/resource_pool.h"
#include "render/graph/reused_list.h"

namespace Host {
class CommandBuffer;
}

namespace Tessaroc::Rendering {

inline constexpr int kResourceTypeCount = static_cast<int>(RenderGraphResourceType::Count);
inline constexpr std::array kResourceTypes{RenderGraphResourceType::Texture, RenderGraphResourceType::Buffer};

/// One T for textures and one for buffers.
template <class T>
struct PerResourceType : std::array<T, kResourceTypeCount> {
  T& operator[](RenderGraphResourceType type) { return this->data()[static_cast<int>(type)]; }
  const T& operator[](RenderGraphResourceType type) const { return this->data()[static_cast<int>(type)]; }
};

struct ResourceState {
  bool imported = false;
  bool requestFallBack = false;
  bool forceRelease = false;
  uint32_t writeCount = 0;
  int transientPassIndex = -1;
  int parent = 0;        ///< The texture that this is a view of.
  int sharedIndex = -1;  ///< Of the shared texture that this stands for in the execution.
};

struct IRenderGraphResource : ResourceState {
  std::string name;
};

struct TextureResource : IRenderGraphResource {
  TextureDesc desc;
  TexturePool::Loan loan;
  Host::TextureView import;
  const Host::TextureView* retargeted = nullptr;  ///< Takes the place of `import`.
  int miplevel = 0;
  Host::CubeFace cubemapFace = Host::CubeFace::Unknown;
  int depthSlice = 0;
  SurfaceType surfaceType = SurfaceType::Normal;
};

struct BufferResource : IRenderGraphResource {
  BufferDesc desc;
  BufferPool::Loan loan;
  std::shared_ptr<const Host::Buffer> import;
};

/// Turns descriptions into resources and handles into the host's objects. For the graph only. A handle that is null,
/// stale or out of range throws ArgumentError.
class RenderGraphResourceRegistry {
 public:
  /// That of the execution that is running its passes. Throws when there is none.
  static RenderGraphResourceRegistry& Current();

  explicit RenderGraphResourceRegistry(const RenderGraphDebugParams& debug);

  void BeginGraph(int executionCount, int frameIndex);
  /// Makes and drops shared textures, and becomes the current registry.
  void BeginExecute();
  /// Returns what is still lent to the pools, with a warning.
  void EndGraph(bool afterException);
  void PurgeUnusedResources();
  void Cleanup();
  std::string DescribePools() const;

  TextureHandle CreateTexture(const TextureDesc& desc, int transientPassIndex = -1);
  TextureHandle ImportTexture(const Host::Texture* texture);
  // All imports of one kind in an execution name the target that was given last.
  TextureHandle ImportBackbuffer(Host::TextureView target, const TextureDesc& desc, bool tagged);
  TextureHandle ImportCameraTarget(const Host::Texture& target);
  TextureHandle CreateSubTexture(TextureHandle parent, int miplevel, Host::CubeFace face, int depthSlice,
                                 SurfaceType surfaceType);
  BufferHandle CreateBuffer(const BufferDesc& desc, int transientPassIndex = -1);
  BufferHandle ImportBuffer(std::shared_ptr<const Host::Buffer> buffer, bool forceRelease);

  TextureHandle CreateSharedTexture(const TextureDesc& desc, bool explicitRelease);
  void RefreshSharedTextureDesc(TextureHandle handle, const TextureDesc& desc);
  void ReleaseSharedTexture(TextureHandle handle);

  /// The place of a handle's record. A shared texture gets one at its first use in each execution.
  int SlotOf(ResourceHandle handle, RenderGraphResourceType type);
  int SlotOf(TextureHandle texture) { return SlotOf(texture.handle, RenderGraphResourceType::Texture); }
  int SlotOf(BufferHandle buffer) { return SlotOf(buffer.handle, RenderGraphResourceType::Buffer); }
  /// The slot itself unless it holds a view.
  int RootOf(RenderGraphResourceType type, int slot);
  int Count(RenderGraphResourceType type) const;
  IRenderGraphResource& RecordAt(RenderGraphResourceType type, int slot);
  TextureResource& TextureAt(int slot) { return m_textures[slot]; }

  TextureDesc GetTextureDesc(TextureHandle texture);
  const BufferDesc& GetBufferDesc(BufferHandle buffer) { return m_buffers[SlotOf(buffer)].desc; }
  Host::TextureView GetView(TextureHandle texture);
  Host::BufferRange GetRange(BufferHandle buffer);

  /// Makes the texture in `slot` a view of another.
  void Redirect(int slot, int target);
  /// A live pass uses this resource.
  void NoteUse(const IRenderGraphResource& record);
  bool IsCreated(RenderGraphResourceType type, int slot) const;
  // These skip imports, and may record clears.
  void CreatePooled(RenderGraphResourceType type, int slot, Host::CommandBuffer& cmd);
  void ReleasePooled(RenderGraphResourceType type, int slot, Host::CommandBuffer& cmd);

 private:
  struct SharedTexture {
    TextureDesc desc;
    std::string name;
    bool explicitRelease = false;
    int lastExecutionUsed = -1;
    int slot = 0;  // In the open execution.
    std::unique_ptr<Host::Texture> texture;
  };

  TextureResource& AppendTexture(const TextureDesc& desc);
  BufferResource& AppendBuffer(const BufferDesc& desc);
  TextureHandle LastTexture(uint8_t tag = 0) const;
  SharedTexture* FindShared(ResourceHandle handle);
  void CreatePooled(TextureResource& record, Host::CommandBuffer& cmd);
  void CreatePooled(BufferResource& record);
  void ClearRecords();

  const RenderGraphDebugParams& m_debug;
  TexturePool m_texturePool;
  BufferPool m_bufferPool;
  ReusedList<TextureResource> m_textures;
  ReusedList<BufferResource> m_buffers;
  std::vector<std::unique_ptr<SharedTexture>> m_shared;  // Their handles count down from the highest index.
  Host::TextureView m_backBuffer;
  Host::TextureView m_cameraTarget;
  int m_executionCount = 0;
  int m_frameIndex = 0;
};

}  // namespace Tessaroc::Rendering
