#pragma once

#include <string>
#include <vector>

#include "host/gfx/device.h"
#include "host/gfx/material.h"

namespace Host {

class RendererList;

struct ProceduralDraw {
  Mat4 objectToWorld;
  ResourceId material;
  int pass;
  Topology topology;
  int vertexCount;
  int instanceCount;
  const PropertyBlock* block;
};

/// Runs commands: keeps the targets, viewport, globals and keywords, and turns each command into complete calls on the
/// device. A command that makes no sense is reported to the device and left out. For the host only.
class RenderState {
 public:
  PropertyBlock globals;
  KeywordSet keywords;
  Rect viewport;
  std::optional<Rect> scissor;
  float depthBias = 0;
  float slopeBias = 0;

  void SetTargets(const Targets& targets);
  void BeginNativePass(const Targets& targets);
  void EndNativePass();
  void Clear(ClearFlags flags, Color color, float depth, uint32_t stencil);

  void SetViewProjection(const Mat4& view, const Mat4& projection);
  void Draw(const ProceduralDraw& draw);
  void Draw(const RendererList& list);
  void Dispatch(ResourceId shader, int kernel, glm::ivec3 groups);

  void Copy(const TextureView& from, const TextureView& to);
  void Stretch(const TextureView& from, const TextureView& to);
  void GenerateMips(const TextureView& texture);
  void Upload(const BufferRange& to, Tessaroc::ByteView bytes);
  void CopyBuffer(const BufferRange& from, const BufferRange& to);
  /// The last four bytes of a Counter buffer; nothing for any other.
  BufferRange CounterOf(const BufferRange& buffer) const;

  void BeginSample(std::string_view name);
  void EndSample();

  /// Closes what a failed recording left open, and lets the store actions take effect. The targets stay bound.
  void Flush();
  /// Lets the device finish with the targets, before something else reads them.
  void SuspendTargets();

 private:
  bool ResumeTargets();
  void PublishMatrices();
  void DrawPasses(const PropertyBlock& object, ResourceId material, int pass, const PropertyBlock* block,
                  const RasterOverride& state, DrawCall call);

  Targets m_targets;
  DeviceTargets m_onDevice;
  bool m_targetsOpen = false;
  bool m_inNativePass = false;
  bool m_intoTexture = false;
  int m_openSamples = 0;
  Mat4 m_view{1};
  Mat4 m_projection{1};
  // What a draw puts under its property block, one block for each set of names, so that a draw only overwrites values.
  PropertyBlock m_procedural;
  PropertyBlock m_listed;
  PropertyBlock m_listedWithLights;
};

}  // namespace Host
