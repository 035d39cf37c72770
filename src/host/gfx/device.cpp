/*
 * Owns the current graphics device and turns resource handles into objects that it can use. The
 * Use methods look a handle up, check the requested part, and create the device object through
 * Prepare if there is none yet. A bad handle or range is reported and gives an empty result.
 * Device objects belong to the device that made them, so they are dropped before it goes.
 */
#include "host/gfx/device.h"

#include <bit>

#include "base/format.h"
#include "host/gfx/render_settings.h"
#include "host/system/screen.h"

namespace Host {

using Tessaroc::Format;

namespace {

struct DeviceSlot {
  // The body runs before the members are destroyed, so the device is still there while its objects
  // are released.
  ~DeviceSlot() { Resources::DropDeviceObjects(); }

  std::unique_ptr<Device> device = std::make_unique<Device>();
  Owned<TextureData> backBuffer;
};

const TextureData& BackBuffer(const DeviceCaps& caps) {
  TextureData& data = *Tessaroc::Global<DeviceSlot>().backBuffer;
  const glm::ivec2 size = Screen::Size();
  const PixelFormat format = caps.needsSrgbBlit ? PixelFormat::R8G8B8A8_UNorm : Graphics::DefaultLdrFormat();
  // A change of size or format only rewrites the description and drops the device object; the next
  // Prepare creates it from the new values.
  if (!data.isBackBuffer || data.spec.MipSize(0) != size || data.spec.format != format) {
    data.name = "Backbuffer";
    data.isBackBuffer = true;
    data.spec = {.width = size.x, .height = size.y, .format = format, .depthBits = 24};
    data.onDevice.reset();
  }
  return data;
}

}  // namespace

int DeviceCaps::SupportedSamples(int wanted) const {
  if (!multisampledTextures) return 1;
  // Rounds down to a power of two: 6 wanted with a maximum of 8 gives 4, and 0 or less gives 1.
  return static_cast<int>(std::bit_floor(static_cast<unsigned>(std::max(std::min(wanted, maxSamples), 1))));
}

Mat4 DeviceCaps::DeviceProjection(const Mat4& projection, bool intoTexture) const {
  // glm indexes matrices by column, so the transpose makes each clip-space row reachable as one
  // vector.
  Mat4 rows = glm::transpose(projection);
  if (originAtTop && intoTexture) rows[1] = -rows[1];
  // Maps depth from -w..w to w..0: the near plane, z = -w, ends at 1 after the divide, and the far
  // plane, z = w, at 0.
  if (reversedDepth) rows[2] = (rows[3] - rows[2]) * 0.5f;
  return glm::transpose(rows);
}

std::optional<ShaderValue> ShaderInputs::Find(PropertyId id) const {
  // The first block that has the value wins, so the order of the blocks is their priority. Null
  // blocks are skipped.
  for (const PropertyBlock* block : values) {
    if (const auto value = block ? block->Find(id) : std::nullopt) return value;
  }
  return std::nullopt;
}

bool ShaderInputs::IsEnabled(Keyword keyword) const {
  return std::ranges::any_of(keywords, [&](const KeywordSet* set) { return set && set->Has(keyword); });
}

bool ShaderInputs::Uses(const ShaderBinding& binding) const {
  const auto enabled = [this](Keyword keyword) { return IsEnabled(keyword); };
  // An empty anyOf asks for nothing and passes, while a single enabled keyword of noneOf rules the
  // binding out.
  return (binding.anyOf.All().empty() || std::ranges::any_of(binding.anyOf.All(), enabled)) &&
         std::ranges::none_of(binding.noneOf.All(), enabled);
}

template <class Data>
const Data& Device::PrepareAny(const Data& data) {
  if (!data.onDevice) data.onDevice = Create(data);
  return data;
}

const TextureData& Device::Prepare(const TextureData& texture) { return PrepareAny(texture); }
const BufferData& Device::Prepare(const BufferData& buffer) { return PrepareAny(buffer); }
const MeshData& Device::Prepare(const MeshData& mesh) { return PrepareAny(mesh); }
const ShaderData& Device::Prepare(const ShaderData& shader) { return PrepareAny(shader); }

DeviceView Device::Use(const TextureView& view) {
  if (!view) return {};
  const bool isBackBuffer = view.texture == TextureView::BackBuffer().texture;
  const TextureData* data = isBackBuffer ? &BackBuffer(caps) : Resources::Find<TextureData>(view.texture);
  if (!data) {
    Report("a destroyed texture is used");
    return {};
  }
  const TextureSpec& spec = data->spec;
  // A cube face, when given, takes the place of the slice as the layer.
  const int layer = view.face == CubeFace::Unknown ? view.slice : static_cast<int>(view.face);
  // Size is checked before the mip and layer, so each fault gets its own message and only a valid
  // view reaches Prepare.
  if (spec.width < 1 || spec.height < 1 || spec.slices < 1) {
    Report(Format("\"{0}\" has no size", data->name));
  } else if (view.mip < 0 || view.mip >= spec.MipCount() || layer < 0 || layer >= spec.LayerCount()) {
    Report(Format("\"{0}\" has no mip {1} of slice {2}", data->name, view.mip, layer));
  } else {
    return {&Prepare(*data), view.mip, layer, view.surface};
  }
  return {};
}

const BufferData* Device::Use(const BufferRange& range) {
  if (!range.buffer) return nullptr;
  const BufferData* data = Resources::Find<BufferData>(range.buffer);
  if (!data) {
    Report("a destroyed buffer is used");
  } else if (data->count < 1 || data->stride < 1) {
    // Adding in size_t keeps a large offset and size from wrapping in a narrower type. Offset 48
    // with size 32 ends at 80 and is refused in a buffer of 64 bytes.
    Report(Format("\"{0}\" has no size", data->name));
  } else if (size_t{range.offset} + range.size > data->TotalBytes()) {
    Report(Format("\"{0}\" has no bytes {1} to {2}", data->name, range.offset, size_t{range.offset} + range.size));
  } else {
    return &Prepare(*data);
  }
  return nullptr;
}

Device& Graphics::CurrentDevice() { return *Tessaroc::Global<DeviceSlot>().device; }

const DeviceCaps& Graphics::Caps() { return CurrentDevice().caps; }

// The null check comes first, so a failed call leaves the old device and its objects in place. A
// successful one destroys the old device, and references from CurrentDevice or Caps end with it.
void Graphics::SetDevice(std::unique_ptr<Device> device) {
  if (!device) throw Tessaroc::ArgumentNullError("device");
  Resources::DropDeviceObjects();
  Tessaroc::Global<DeviceSlot>().device = std::move(device);
}

}  // namespace Host
