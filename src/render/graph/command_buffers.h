#pragma once

#include <ranges>

#include "host/gfx/command_buffer.h"
#include "render/graph/handles.h"

namespace Host {
class Camera;
class RenderContext;
}  // namespace Host

// What a pass function may record, by the kind of its pass. A graph handle converts to the view or range that these
// take.
namespace Tessaroc::Rendering {

class RendererLists;

/// Global shader state, which every kind of pass may set.
class SetupCommandBuffer {
 public:
  using Id = Host::PropertyId;

  /// Without a context nothing is submitted.
  SetupCommandBuffer(Host::CommandBuffer& cmd, Host::RenderContext* context) : m_cmd(cmd), m_context(context) {}

  /// Submits what was recorded so far, then lets the context set the camera up.
  void SetupCameraProperties(const Host::Camera& camera);
  void SetViewProjectionMatrices(const Host::Mat4& view, const Host::Mat4& projection) {
    m_cmd.SetViewProjection(view, projection);
  }
  void SetGlobalDepthBias(float bias, float slopeBias) { m_cmd.SetDepthBias(bias, slopeBias); }
  void BeginSample(std::string_view name) { m_cmd.BeginSample(name); }
  void EndSample() { m_cmd.EndSample(); }
  void IncrementUpdateCount(Host::TextureView texture) { m_cmd.IncrementUpdateCount(texture); }

  void SetGlobalTexture(Id id, Host::TextureView texture, Host::Surface surface = Host::Surface::Default) {
    m_cmd.SetGlobalTexture(id, texture.WithSurface(surface));
  }
  void SetGlobalFloat(Id id, float value) { m_cmd.SetGlobal(id, value); }
  /// Stored as a float, unlike SetGlobalInteger.
  void SetGlobalInt(Id id, int value) { m_cmd.SetGlobal(id, static_cast<float>(value)); }
  void SetGlobalInteger(Id id, int value) { m_cmd.SetGlobal(id, value); }
  void SetGlobalVector(Id id, Host::Vec4 value) { m_cmd.SetGlobal(id, value); }
  /// Converts from sRGB to the active colour space.
  void SetGlobalColor(Id id, Host::Color value);
  void SetGlobalMatrix(Id id, const Host::Mat4& value) { m_cmd.SetGlobal(id, value); }
  void SetGlobalFloatArray(Id id, std::span<const float> values) { m_cmd.SetGlobal(id, values); }
  void SetGlobalVectorArray(Id id, std::span<const Host::Vec4> values) { m_cmd.SetGlobal(id, values); }
  void SetGlobalMatrixArray(Id id, std::span<const Host::Mat4> values) { m_cmd.SetGlobal(id, values); }
  void SetGlobalBuffer(Id id, Host::BufferRange buffer) { m_cmd.SetGlobal(id, buffer); }
  void SetGlobalConstantBuffer(Host::BufferRange buffer, Id id, int offset, int size) {
    m_cmd.SetGlobal(id, buffer.Part(offset, size));
  }

  void SetShaderKeyword(Host::Keyword keyword, bool enabled) { m_cmd.SetKeyword(keyword, enabled); }
  void EnableShaderKeyword(Host::Keyword keyword) { SetShaderKeyword(keyword, true); }
  void DisableShaderKeyword(Host::Keyword keyword) { SetShaderKeyword(keyword, false); }

  // A global keyword, as the three above, or one of a material or compute shader.
  void SetKeyword(Host::Keyword keyword, bool enabled) { SetShaderKeyword(keyword, enabled); }
  void EnableKeyword(Host::Keyword keyword) { SetShaderKeyword(keyword, true); }
  void DisableKeyword(Host::Keyword keyword) { SetShaderKeyword(keyword, false); }
  void SetKeyword(const auto& owner, Host::Keyword keyword, bool enabled) { m_cmd.SetKeyword(owner, keyword, enabled); }
  void EnableKeyword(const auto& owner, Host::Keyword keyword) { SetKeyword(owner, keyword, true); }
  void DisableKeyword(const auto& owner, Host::Keyword keyword) { SetKeyword(owner, keyword, false); }

 protected:
  void Submit();

  Host::CommandBuffer& m_cmd;
  Host::RenderContext* m_context;
};

class BufferSetupCommandBuffer : public SetupCommandBuffer {
 public:
  using SetupCommandBuffer::SetupCommandBuffer;

  /// Copies all of `data`, which may be a part of an array, to the element `destinationStart`.
  template <std::ranges::contiguous_range Data>
  void SetBufferData(Host::BufferRange buffer, const Data& data, int destinationStart = 0) {
    const std::span items(std::ranges::data(data), std::ranges::size(data));
    const ByteView bytes(reinterpret_cast<const uint8_t*>(items.data()), items.size_bytes());
    m_cmd.Upload(buffer.Part(destinationStart * sizeof items[0], bytes.size()), bytes);
  }
  /// Copies `count` elements of `data` from `sourceStart` on. Throws ArgumentOutOfRangeError if they are not all there.
  template <std::ranges::contiguous_range Data>
  void SetBufferData(Host::BufferRange buffer, const Data& data, int sourceStart, int destinationStart, int count) {
    const std::span items(std::ranges::data(data), std::ranges::size(data));
    if (sourceStart < 0 || count < 0 || std::ssize(items) - sourceStart < count) {
      throw ArgumentOutOfRangeError("the elements to copy lie outside the data");
    }
    SetBufferData(buffer, items.subspan(sourceStart, count), destinationStart);
  }

  void SetBufferCounterValue(Host::BufferRange buffer, uint32_t value) { m_cmd.SetCounter(buffer, value); }
  void CopyCounterValue(Host::BufferRange source, Host::BufferRange destination, uint32_t byteOffset) {
    m_cmd.CopyCounter(source, destination.Part(byteOffset, sizeof(uint32_t)));
  }
};

/// For the passes that have targets.
class TargetCommandBuffer : public SetupCommandBuffer {
 public:
  using SetupCommandBuffer::SetupCommandBuffer;

  void SetViewport(Host::Rect pixels) { m_cmd.SetViewport(pixels); }
  void EnableScissorRect(Host::Rect pixels) { m_cmd.SetScissor(pixels); }
  void DisableScissorRect() { m_cmd.SetScissor(std::nullopt); }
};

/// The graph draws after the function, with what the fields then hold.
class BlitCommandBuffer : public TargetCommandBuffer {
 public:
  using TargetCommandBuffer::TargetCommandBuffer;

  const Host::Material* curMaterial = nullptr;
  int curPass = -1;
  const Host::PropertyBlock* curPropertyBlock = nullptr;  ///< Must outlast the function, as a temporary block does.

  void SetMaterial(const Host::Material* material, int shaderPass) {
    curMaterial = material;
    curPass = shaderPass;
  }
  void SetMaterialPropertyBlock(const Host::PropertyBlock& block) { curPropertyBlock = &block; }
};

class GraphicsCommandBuffer : public TargetCommandBuffer {
 public:
  GraphicsCommandBuffer(Host::CommandBuffer& cmd, Host::RenderContext* context, RendererLists& lists)
      : TargetCommandBuffer(cmd, context), m_lists(lists) {}

  void ClearRenderTarget(bool clearDepth, bool clearColor, Host::Color background, float depth = 1);
  void ClearRenderTarget(Host::ClearFlags flags, Host::Color background, float depth, uint32_t stencil) {
    m_cmd.ClearTargets(flags, background, depth, stencil);
  }

  void DrawProcedural(const Host::Mat4& matrix, const Host::Material* material, int shaderPass, Host::Topology topology,
                      int vertexCount, int instanceCount = 1, const Host::PropertyBlock* block = nullptr) {
    m_cmd.DrawProcedural(matrix, material, shaderPass, topology, vertexCount, instanceCount, block);
  }

  /// The context itself draws sky and shadows, so what was recorded before them is submitted first; without a context
  /// they are left out.
  void DrawRendererList(RendererListHandle list);
  void SubmitRecorded() { Submit(); }

 private:
  RendererLists& m_lists;
};

/// The graph dispatches after the function.
class ComputeCommandBuffer : public SetupCommandBuffer {
 public:
  ComputeCommandBuffer(Host::CommandBuffer& cmd, Host::RenderContext* context, const Host::Shader& shader)
      : SetupCommandBuffer(cmd, context), m_shader(shader) {}

  void SetDispatchThread(int groupsX, int groupsY, int groupsZ) { m_groups = {groupsX, groupsY, groupsZ}; }
  glm::ivec3 ThreadGroups() const { return m_groups; }

  void SetComputeFloatParam(Id id, float value) { Set(id, value); }
  void SetComputeIntParam(Id id, int value) { Set(id, value); }
  void SetComputeVectorParam(Id id, Host::Vec4 value) { Set(id, value); }
  void SetComputeMatrixParam(Id id, const Host::Mat4& value) { Set(id, value); }
  void SetComputeFloatParams(Id id, std::span<const float> values) { Set(id, values); }
  void SetComputeIntParams(Id id, std::span<const int> values) { Set(id, values); }
  void SetComputeVectorArrayParam(Id id, std::span<const Host::Vec4> values) { Set(id, values); }
  void SetComputeMatrixArrayParam(Id id, std::span<const Host::Mat4> values) { Set(id, values); }
  void SetComputeTextureParam(Id id, Host::TextureView texture, std::optional<int> mipLevel = std::nullopt,
                              Host::Surface surface = Host::Surface::Default);
  void SetComputeBufferParam(Id id, Host::BufferRange buffer) { Set(id, buffer); }
  void SetComputeConstantBufferParam(Id id, Host::BufferRange buffer, int offset, int size) {
    Set(id, buffer.Part(offset, size));
  }

  // A keyword of the pass's shader.
  void SetKeyword(Host::Keyword keyword, bool enabled) { m_cmd.SetKeyword(m_shader, keyword, enabled); }
  void EnableKeyword(Host::Keyword keyword) { SetKeyword(keyword, true); }
  void DisableKeyword(Host::Keyword keyword) { SetKeyword(keyword, false); }

 private:
  void Set(Id id, const Host::ShaderValue& value) { m_cmd.SetComputeValue(m_shader, id, value); }

  const Host::Shader& m_shader;
  glm::ivec3 m_groups{0};
};

}  // namespace Tessaroc::Rendering
