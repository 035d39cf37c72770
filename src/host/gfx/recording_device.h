#pragma once

#include <string>
#include <vector>

#include "host/gfx/device.h"

namespace Host {

/// A device that keeps what was drawn and checks it. In place of pixels it tracks a fingerprint of each image: equal
/// commands on equal inputs give equal fingerprints.
///
/// It reports a resource that is unbound, sampled while it is a target or while its content is undefined, unequal
/// sample counts, an unsupported format and a global that is not finite, beside what the context reports to it. What a
/// pass samples it takes from the shader's description.
class RecordingDevice final : public Device {
 public:
  static constexpr uint64_t kUndefined = 0;

  struct Target {
    std::string name;
    ResourceId texture;
    TextureSpec spec;
    int mip = 0;
    int layer = 0;
    LoadAction load = LoadAction::Load;
    StoreAction store = StoreAction::Store;
  };

  /// A draw or a dispatch.
  struct Call {
    std::string shader;
    int pass = 0;
    std::string passName;
    std::string object;
    RasterState state;
    Topology topology = Topology::Triangles;
    int vertexCount = 0;
    int instanceCount = 0;
    glm::ivec3 groups{0};
    Rect viewport;
    std::vector<Target> colors;
    std::optional<Target> depth;
    PropertyBlock values;  ///< All that the shader could see.
    KeywordSet keywords;
  };

  /// Makes one the current device.
  static RecordingDevice& Install();

  std::vector<std::string> problems;
  std::vector<Call> draws;
  std::vector<Call> dispatches;
  /// One line for each call, such as "bind Color+Depth", "clear color depth", "draw Blit 0", "copy A>B" or "submit".
  std::vector<std::string> events;
  /// The names of the textures and buffers that were made.
  std::vector<std::string> created;
  /// The profiling samples that are open, the innermost last.
  std::vector<std::string> openSamples;

  void ClearRecords();
  int LiveResourceCount() const { return m_liveResources; }
  uint64_t ContentOf(TextureView view);
  Tessaroc::ByteView ContentOf(BufferRange range);

  /// For a global that holds bit patterns, or may divide by zero.
  void AllowNonFinite(PropertyId global) { m_nonFinite.Set(global, true); }

  void BeginTargets(const DeviceTargets& targets) override;
  void EndTargets(const DeviceTargets& targets) override;
  void Clear(const DeviceTargets& targets, const ClearCall& call) override;
  void Draw(const DeviceTargets& targets, const DrawCall& call) override;
  void Dispatch(const DispatchCall& call) override;
  void Copy(const DeviceView& from, const DeviceView& to) override;
  void Stretch(const DeviceView& from, const DeviceView& to) override;
  void GenerateMips(const TextureData& texture) override;
  void Upload(const BufferData& buffer, size_t offset, Tessaroc::ByteView bytes) override;
  void CopyBuffer(const BufferData& from, size_t fromOffset, const BufferData& to, size_t toOffset,
                  size_t size) override;
  /// Gives the colour of the last clear, or the texture's own pixels.
  void ReadPixels(const DeviceView& view, std::span<Color> pixels) override;
  void SignalFence(uint32_t fence) override;
  void WaitForFence(uint32_t fence) override;
  void WarmUp(const ShaderData& shader, const KeywordSet& keywords) override;
  void Submit(const PropertyBlock& globals) override;
  void BeginSample(std::string_view name) override { openSamples.emplace_back(name); }
  void EndSample() override { openSamples.pop_back(); }
  void Report(const std::string& problem) override { problems.push_back(problem); }

 private:
  std::unique_ptr<DeviceObject> Create(const TextureData& texture) override;
  std::unique_ptr<DeviceObject> Create(const BufferData& buffer) override;
  using Device::Create;

  /// Checks what a pass reads, and returns the fingerprint of the pass with these inputs.
  uint64_t Sample(const ShaderData& shader, int pass, const ShaderInputs& inputs, const DeviceTargets* targets);
  uint64_t SampleTexture(const std::string& what, const DeviceView& view, const DeviceTargets* targets);
  uint64_t Read(const std::string& what, const DeviceView& view);
  void CheckGlobals(const PropertyBlock& globals);

  KeywordSet m_nonFinite;
  std::vector<uint32_t> m_signalled;
  int m_liveResources = 0;
};

}  // namespace Host
