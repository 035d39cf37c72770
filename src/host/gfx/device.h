#pragma once

#include <memory>
#include <optional>
#include <span>

#include "host/gfx/device_caps.h"
#include "host/gfx/mesh.h"
#include "host/gfx/shader.h"
#include "host/gfx/targets.h"
#include "host/system/rect.h"

namespace Host {

/// A TextureView whose texture exists on the device, with its mip and layer in range. Tests false for none.
struct DeviceView {
  const TextureData* texture = nullptr;
  int mip = 0;
  int layer = 0;  ///< The slice, or the face of a cube.
  Surface surface = Surface::Default;

  explicit operator bool() const { return texture != nullptr; }
  bool IsDepth() const { return surface >= Surface::Depth || texture->spec.format == PixelFormat::None; }
};

struct DeviceAttachment {
  DeviceView view;
  LoadAction load = LoadAction::Load;
  StoreAction store = StoreAction::Store;
};

struct DeviceTargets {
  std::array<DeviceAttachment, kMaxColorTargets> colors;
  int colorCount = 0;
  DeviceAttachment depth;

  std::span<const DeviceAttachment> Colors() const { return std::span(colors).first(colorCount); }
};

/// Covers the whole of the bound targets, whatever the viewport and scissor.
struct ClearCall {
  uint8_t colorMask = 0;  ///< One bit for each colour attachment.
  Color color{0};
  std::optional<float> depth;  ///< 1 is far.
  std::optional<uint32_t> stencil;
};

/// The values and keywords of one draw or dispatch. Either may hold nulls.
struct ShaderInputs {
  /// In the order of lookup: the object, the property block, the material, the shader's defaults, the globals.
  std::array<const PropertyBlock*, 5> values{};
  std::array<const KeywordSet*, 2> keywords{};

  std::optional<ShaderValue> Find(PropertyId id) const;
  bool IsEnabled(Keyword keyword) const;
  /// Whether the enabled keywords make the pass use `binding`.
  bool Uses(const ShaderBinding& binding) const;
};

struct DrawCall {
  const ShaderData* shader;
  int pass;
  RasterState state;
  ShaderInputs inputs;
  const MeshData* mesh;  ///< Null for a procedural draw, whose shader makes the vertices.
  Topology topology;
  int vertexCount;
  int instanceCount;
  Rect viewport;
  std::optional<Rect> scissor;
  float depthBias;
  float slopeBias;
  std::string_view object;  ///< The name of the renderer's object, if any.
};

struct DispatchCall {
  const ShaderData* shader;
  int kernel;
  ShaderInputs inputs;
  glm::ivec3 groups;
};

/// A graphics back end. The render context tracks all state and checks every handle and index, so a device only gets
/// complete calls on resources that it has made. This class is itself the null device, which accepts everything.
class Device {
 public:
  virtual ~Device() = default;

  /// Set them before the pipeline is made.
  DeviceCaps caps;

  /// Makes the device object of a resource unless it has one.
  const TextureData& Prepare(const TextureData& texture);
  const BufferData& Prepare(const BufferData& buffer);
  const MeshData& Prepare(const MeshData& mesh);
  const ShaderData& Prepare(const ShaderData& shader);

  // These check a handle and prepare its resource; a device calls them for what it finds in ShaderInputs. A handle that
  // names nothing gives nothing. So does one that is dead or out of range, which is also reported.
  DeviceView Use(const TextureView& view);
  const BufferData* Use(const BufferRange& range);

  /// Each BeginTargets is matched by an EndTargets, where the store actions apply. A Clear load action is followed by a
  /// Clear call. Copies, resolves, uploads and dispatches may come between the two and must leave the targets bound.
  virtual void BeginTargets(const DeviceTargets&) {}
  virtual void EndTargets(const DeviceTargets&) {}
  virtual void Clear(const DeviceTargets&, const ClearCall&) {}
  virtual void Draw(const DeviceTargets&, const DrawCall&) {}
  virtual void Dispatch(const DispatchCall&) {}

  /// Between views of one size. A multisampled source is resolved into a target that is not.
  virtual void Copy(const DeviceView& /*from*/, const DeviceView& /*to*/) {}
  /// Stretches the colour of `from` over `to`.
  virtual void Stretch(const DeviceView& /*from*/, const DeviceView& /*to*/) {}
  virtual void GenerateMips(const TextureData&) {}
  virtual void Upload(const BufferData&, size_t /*offset*/, Tessaroc::ByteView) {}
  virtual void CopyBuffer(const BufferData& /*from*/, size_t /*fromOffset*/, const BufferData& /*to*/,
                          size_t /*toOffset*/, size_t /*size*/) {}
  /// Waits for the device. Fills `pixels`, which has the view's size, from the bottom row up with the stored values.
  virtual void ReadPixels(const DeviceView&, std::span<Color> /*pixels*/) {}

  virtual void BeginSample(std::string_view /*name*/) {}
  virtual void EndSample() {}
  // A device with one queue can ignore fences.
  virtual void SignalFence(uint32_t) {}
  virtual void WaitForFence(uint32_t) {}

  virtual void WarmUp(const ShaderData&, const KeywordSet&) {}
  virtual void Submit(const PropertyBlock& /*globals*/) {}
  /// Ends a frame: shows the back buffer.
  virtual void Present(const DeviceView& /*backBuffer*/) {}

  /// A command was left out because it makes no sense.
  virtual void Report(const std::string& /*problem*/) {}

 protected:
  // These may be called at any time, also in the middle of a draw. A texture's pixels and a mesh's triangles are
  // uploaded here. The back buffer is a texture too, made again when the screen's size changes.
  virtual std::unique_ptr<DeviceObject> Create(const TextureData&) { return std::make_unique<DeviceObject>(); }
  virtual std::unique_ptr<DeviceObject> Create(const BufferData&) { return std::make_unique<DeviceObject>(); }
  virtual std::unique_ptr<DeviceObject> Create(const MeshData&) { return std::make_unique<DeviceObject>(); }
  virtual std::unique_ptr<DeviceObject> Create(const ShaderData&) { return std::make_unique<DeviceObject>(); }

 private:
  template <class Data>
  const Data& PrepareAny(const Data& data);
};

namespace Graphics {

/// The null device until one is set.
Device& CurrentDevice();

/// Between frames. Resources move over at their next use; what only the old device held is lost.
void SetDevice(std::unique_ptr<Device> device);

}  // namespace Graphics
}  // namespace Host
