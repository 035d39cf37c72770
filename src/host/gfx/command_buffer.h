#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/gfx/material.h"
#include "host/gfx/targets.h"
#include "host/system/rect.h"

namespace Host {

class RendererList;
class RenderState;

/// A point of the stream that another queue can wait for.
struct Fence {
  uint32_t number = 0;
};

/// Commands for RenderContext::Execute. Recording copies its arguments, and clearing keeps the memory. Targets,
/// viewport, globals and keywords persist across buffers, cameras and frames.
class CommandBuffer {
 public:
  std::string name;
  bool asyncCompute = false;

  void Clear();
  bool IsEmpty() const { return m_used == 0; }

  /// Also resets the viewport to the first target's size and switches the scissor off.
  void SetTargets(const Targets& targets);
  void SetTarget(TextureView color, TextureView depth);
  /// As colour, as depth or as both: whatever the texture has.
  void SetTarget(TextureView target);
  /// Like SetTargets, but no other can be bound until the end, which resolves.
  void BeginNativePass(const Targets& targets);
  void EndNativePass();
  /// Covers the whole of the targets. A depth of 1 is far.
  void ClearTargets(ClearFlags flags, Color color, float depth = 1, uint32_t stencil = 0);

  void SetViewport(Rect pixels);
  void SetScissor(std::optional<Rect> pixels);
  void SetDepthBias(float bias, float slopeBias);
  /// Publishes "morva_MatrixV", and "morva_MatrixP" and "morva_MatrixVP" in the device's convention.
  void SetViewProjection(const Mat4& view, const Mat4& projection);

  void SetGlobal(PropertyId id, const ShaderValue& value);
  void SetGlobalTexture(PropertyId id, TextureView texture) { SetGlobal(id, texture); }
  void SetKeyword(Keyword keyword, bool enabled);
  void SetKeyword(const Material& material, Keyword keyword, bool enabled);
  void SetKeyword(const Shader& compute, Keyword keyword, bool enabled);

  /// Pass -1 draws every pass. The matrix is "morva_ObjectToWorld". Throws NullReferenceError without a material.
  void DrawProcedural(const Mat4& matrix, const Material* material, int pass, Topology topology, int vertexCount,
                      int instanceCount = 1, const PropertyBlock* block = nullptr);
  /// Pass `pass` as one triangle over the target.
  void DrawTriangle(const Material* material, int pass, const PropertyBlock* block = nullptr);
  /// Each renderer gets "morva_ObjectToWorld", and its mask's bits as the float "morva_RenderingLayer".
  void DrawRendererList(const RendererList& list);

  /// Shared by the shader's kernels, and kept.
  void SetComputeValue(const Shader& compute, PropertyId id, const ShaderValue& value);
  void Dispatch(const Shader& compute, int kernel, glm::ivec3 groups);

  /// Between views of one size; from a multisampled texture to a plain one it resolves.
  void Copy(TextureView from, TextureView to);
  /// Stretches `from` over `to`. With a material it binds `to` and draws a triangle, with `from` as "_MainTex".
  void Blit(TextureView from, TextureView to, const Material* material = nullptr, int pass = -1);
  void GenerateMips(TextureView texture);
  void IncrementUpdateCount(TextureView texture);

  void Upload(BufferRange to, Tessaroc::ByteView bytes);
  void SetCounter(BufferRange buffer, uint32_t value);
  void CopyCounter(BufferRange from, BufferRange to);

  void BeginSample(std::string_view sample);
  void EndSample();
  Fence CreateFence();
  void WaitForFence(Fence fence);

 private:
  friend class RenderContext;

  template <class Command>
  void Record(const Command& command, Tessaroc::ByteView payload = {});
  void Run(RenderState& state) const;

  std::vector<uint64_t> m_stream;
  size_t m_used = 0;
  std::vector<std::unique_ptr<PropertyBlock>> m_blocks;
  size_t m_blocksUsed = 0;
};

/// A cleared command buffer from a pool, which it returns to.
class PooledCommandBuffer {
 public:
  explicit PooledCommandBuffer(std::string_view name = {});
  PooledCommandBuffer(const PooledCommandBuffer&) = delete;
  PooledCommandBuffer& operator=(const PooledCommandBuffer&) = delete;
  ~PooledCommandBuffer();

  CommandBuffer& operator*() const { return *m_buffer; }
  CommandBuffer* operator->() const { return m_buffer.get(); }

 private:
  std::unique_ptr<CommandBuffer> m_buffer;
};

}  // namespace Host
