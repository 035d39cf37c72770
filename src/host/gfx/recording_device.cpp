/*
 * Tracks rendering without making pixels: each mip and layer of an image has one 64-bit
 * fingerprint, while buffers keep real bytes. A draw or dispatch hashes the shader's name, the
 * pass and the inputs it reads, then puts that hash into whatever it writes. Zero marks undefined
 * content throughout, so discards, copies and reads share one convention. A failed check adds a
 * line to `problems` and the call still runs and is recorded. Contents live in the device object
 * of each texture or buffer, and the records in the device itself.
 */
#include "host/gfx/recording_device.h"

#include "base/format.h"

namespace Host {

using Tessaroc::ByteView;
using Tessaroc::Format;

namespace {

// Holds the device's counter by reference, so the counter must outlive every object made with it.
struct Counted : DeviceObject {
  explicit Counted(int& liveCount) : live(++liveCount) {}
  ~Counted() override { --live; }
  int& live;
};

// `contents` has two halves of equal length, colour first and depth second, whatever the format
// holds.
struct Images : Counted {
  using Counted::Counted;
  std::vector<uint64_t> contents;  // By side, then mip, then layer.
  // One for the whole image, whichever mip or layer was cleared. Draws, copies and depth clears
  // leave it as it is.
  std::optional<Color> lastClear;
};

struct Memory : Counted {
  using Counted::Counted;
  Tessaroc::Bytes bytes;
  // Covers the buffer as a whole: an upload of any part sets it, and so does a dispatch that
  // writes the buffer.
  bool written = false;
};

// The casts are unchecked, so `onDevice` must be set and must come from the Create functions
// below.
Images& ImagesOf(const TextureData& texture) { return static_cast<Images&>(*texture.onDevice); }
Memory& MemoryOf(const BufferData& buffer) { return static_cast<Memory&>(*buffer.onDevice); }

/// All mips and layers of the view's side.
std::span<uint64_t> SideOf(const DeviceView& view) {
  // With 3 mips and 2 layers there are 12 entries: 0 to 5 are colour and 6 to 11 are depth.
  const std::span<uint64_t> all = ImagesOf(*view.texture).contents;
  return view.IsDepth() ? all.last(all.size() / 2) : all.first(all.size() / 2);
}

// For 2 layers, mip 2 and layer 1 give index 2 * 2 + 1 = 5 within the side.
uint64_t& Content(const DeviceView& view) {
  return SideOf(view)[view.mip * view.texture->spec.LayerCount() + view.layer];
}

// The order of mixing matters, so the same draws in another order give another fingerprint.
uint64_t Mix(uint64_t hash, uint64_t value) {
  hash = (hash ^ (value + 0x9E3779B97F4A7C15)) * 0xBF58476D1CE4E5B9;
  // The lowest bit is forced on so that no result can equal kUndefined.
  return (hash ^ hash >> 31) | 1;
}

// Empty bytes hash to 0 in PropertyId, which still mixes to something other than kUndefined.
uint64_t Mix(uint64_t hash, ByteView bytes) { return Mix(hash, PropertyId(Tessaroc::AsText(bytes)).Hash()); }

// Clears and initial pixels both come through here, so a texture made from a colour matches one
// cleared to it.
uint64_t Filled(Color color) { return Mix(1, ShaderValue(color).bytes); }

// Colours come first and depth last. The visitor gets the attachment itself, not a copy, and
// BeginTargets relies on that to recognise depth by its address.
template <class Visit>
void ForEachAttachment(const DeviceTargets& targets, Visit visit) {
  for (const DeviceAttachment& color : targets.Colors()) visit(color);
  if (targets.depth.view) visit(targets.depth);
}

RecordingDevice::Target Describe(const DeviceAttachment& attachment) {
  const DeviceView& view = attachment.view;
  return {view.texture->name, view.texture->id, view.texture->spec, view.mip,
          view.layer,         attachment.load,  attachment.store};
}

RecordingDevice::Call Describe(const ShaderData& shader, int pass, const ShaderInputs& inputs) {
  RecordingDevice::Call call{shader.name, pass, shader.passes[pass].name};
  // Goes from the last block to the first, so an earlier block overrides a later one. The globals
  // come last in the list and therefore yield to everything else. Null blocks are skipped.
  for (auto block = inputs.values.rbegin(); block != inputs.values.rend(); ++block) {
    if (*block) (*block)->ForEach([&](PropertyId id, const ShaderValue& value) { call.values.Set(id, value); });
  }
  for (const KeywordSet* set : inputs.keywords) {
    for (const Keyword& keyword : set->All()) call.keywords.Set(keyword, true);
  }
  return call;
}

}  // namespace

// The reference is taken before ownership moves to Graphics, and is good only while that device
// lives.
RecordingDevice& RecordingDevice::Install() {
  auto device = std::make_unique<RecordingDevice>();
  RecordingDevice& installed = *device;
  device->caps.name = "Recording Device";
  Graphics::SetDevice(std::move(device));
  return installed;
}

// Forgets the records only. Image contents, open samples, signalled fences and the globals allowed
// to be non-finite all stay.
void RecordingDevice::ClearRecords() {
  problems.clear();
  draws.clear();
  dispatches.clear();
  events.clear();
  created.clear();
}

// A view that resolves to nothing gives the same answer as an image with undefined content.
uint64_t RecordingDevice::ContentOf(TextureView view) {
  const DeviceView image = Use(view);
  return image ? Content(image) : kUndefined;
}

// The result looks into the buffer's own memory: it shows later uploads and must not outlive the
// buffer.
ByteView RecordingDevice::ContentOf(BufferRange range) {
  const BufferData* buffer = Use(range);
  return buffer ? ByteView(MemoryOf(*buffer).bytes).subspan(range.offset, range.size) : ByteView();
}

std::unique_ptr<DeviceObject> RecordingDevice::Create(const TextureData& texture) {
  const TextureSpec& spec = texture.spec;
  // No colour format means a depth-only texture, which needs depth bits. Otherwise random write
  // asks for the stricter load-store support.
  const bool usable = spec.format == PixelFormat::None
                          ? spec.depthBits > 0
                          : caps.Supports(spec.format, spec.randomWrite ? FormatUsage::LoadStore : FormatUsage::Sample);
  if (!usable) Report(Format("\"{0}\" has the unsupported format {1}", texture.name, spec.format));
  // A count is supported when the caps give the same count back.
  if (spec.samples != caps.SupportedSamples(spec.samples)) {
    Report(Format("\"{0}\" has an unsupported sample count of {1}", texture.name, spec.samples));
  }
  auto images = std::make_unique<Images>(m_liveResources);
  // The first pixel stands for the whole image, in all mips and layers and on both sides.
  const uint64_t content = texture.pixels.empty() ? kUndefined : Filled(texture.pixels[0]);
  images->contents.assign(2 * spec.MipCount() * spec.LayerCount(), content);
  created.push_back(texture.name);
  return images;
}

// `written` stays false here, so a pass that reads the buffer before an upload or a dispatch fills
// it is reported.
std::unique_ptr<DeviceObject> RecordingDevice::Create(const BufferData& buffer) {
  auto memory = std::make_unique<Memory>(m_liveResources);
  memory->bytes.resize(buffer.TotalBytes());
  created.push_back(buffer.name);
  return memory;
}

void RecordingDevice::BeginTargets(const DeviceTargets& targets) {
  std::string names;
  // The attachment that the others are measured against: the first colour, or depth when there is
  // no colour.
  const DeviceView& first = targets.colorCount > 0 ? targets.colors[0].view : targets.depth.view;
  ForEachAttachment(targets, [&](const DeviceAttachment& attachment) {
    const TextureData& texture = *attachment.view.texture;
    const bool isDepth = &attachment == &targets.depth;
    // Sizes are compared at the bound mip, so mip 1 of a 256 texture fits beside mip 0 of a 128
    // one.
    const glm::ivec2 spare = texture.spec.MipSize(attachment.view.mip) - first.texture->spec.MipSize(first.mip);
    names += (names.empty() ? "" : "+") + texture.name;
    if (isDepth ? texture.spec.depthBits == 0 : !caps.Supports(texture.spec.format, FormatUsage::Render)) {
      Report(Format("\"{0}\" cannot be a {1} target", texture.name, isDepth ? "depth" : "colour"));
    }
    if (texture.spec.samples != first.texture->spec.samples) Report(Format("unequal sample counts: {0}", names));
    // Colours must match exactly, but depth may be larger. A 128x128 depth with a 100x100 colour
    // leaves 28 to spare and passes, while a 64x128 depth gives -36 and is reported.
    if (isDepth ? spare.x < 0 || spare.y < 0 : spare != glm::ivec2(0)) Report(Format("unequal sizes: {0}", names));
    // Anything but Load drops the old content, so a clear or a draw has to define it again before
    // it is read.
    if (attachment.load != LoadAction::Load) Content(attachment.view) = kUndefined;
  });
  if (targets.colorCount > caps.maxColorTargets) Report(Format("too many targets: {0}", names));
  events.push_back("bind " + names);
}

void RecordingDevice::EndTargets(const DeviceTargets& targets) {
  ForEachAttachment(targets, [](const DeviceAttachment& attachment) {
    // Discarded content becomes undefined, so a later pass that samples it is reported.
    if (attachment.store == StoreAction::DontCare) Content(attachment.view) = kUndefined;
  });
}

void RecordingDevice::Clear(const DeviceTargets& targets, const ClearCall& call) {
  for (int i = 0; i < targets.colorCount; ++i) {
    // One bit for each target: a mask of 5 clears targets 0 and 2.
    if (!(call.colorMask >> i & 1)) continue;
    // A clear replaces the fingerprint instead of mixing into it, since nothing drawn before shows
    // through.
    Content(targets.colors[i].view) = Filled(call.color);
    ImagesOf(*targets.colors[i].view.texture).lastClear = call.color;
  }
  // Asking for a depth clear requires a bound depth view.
  if (call.depth) Content(targets.depth.view) = Filled(Color(*call.depth));
  events.push_back(Format("clear{0}{1}", call.colorMask ? " color" : "", call.depth ? " depth" : ""));
}

// Undefined content is returned as it is, so a copy of it is undefined too.
uint64_t RecordingDevice::Read(const std::string& what, const DeviceView& view) {
  if (Content(view) == kUndefined) Report(Format("{0}: the content of \"{1}\" is undefined", what, view.texture->name));
  return Content(view);
}

uint64_t RecordingDevice::SampleTexture(const std::string& what, const DeviceView& view, const DeviceTargets* targets) {
  if (targets) {
    ForEachAttachment(*targets, [&](const DeviceAttachment& attachment) {
      const DeviceView& target = attachment.view;
      // Only the same side and mip conflict. Sampling mip 0 while drawing to mip 1 is fine, as is
      // sampling colour while depth is bound, but the layer makes no difference.
      if (target.texture != view.texture || target.IsDepth() != view.IsDepth() || target.mip != view.mip) return;
      Report(Format("{0}: \"{1}\" is sampled while it is a target", what, view.texture->name));
    });
  }
  // A shader picks the layers of an array, so one that was written is enough.
  const int layers = view.texture->spec.LayerCount();
  uint64_t hash = kUndefined;
  for (const uint64_t content : SideOf(view).subspan(view.mip * layers, layers)) {
    if (content != kUndefined) hash = Mix(hash, content);
  }
  // Reached with kUndefined only if all layers of the mip are undefined, and then Read makes the
  // report.
  return hash != kUndefined ? hash : Read(what, view);
}

// Mixes inputs in the order the pass declares them. A binding that is unbound or not in use adds
// nothing to the hash. `targets` is null for a dispatch, which has none to conflict with.
uint64_t RecordingDevice::Sample(const ShaderData& shader, int pass, const ShaderInputs& inputs,
                                 const DeviceTargets* targets) {
  uint64_t hash = Mix(PropertyId(shader.name).Hash(), pass);
  for (const ShaderBinding& binding : shader.passes[pass].reads) {
    if (!inputs.Uses(binding)) continue;
    const std::string what = Format("{0} pass {1} reads {2}", shader.name, pass, binding.name);
    const std::optional<ShaderValue> value = inputs.Find(binding.name);
    if (!value) {
      Report(what + ": it is unbound");
    } else if (const DeviceView view = Use(value->AsTexture())) {
      hash = Mix(hash, SampleTexture(what, view, targets));
    } else if (const BufferData* buffer = Use(value->AsBuffer())) {
      if (!MemoryOf(*buffer).written) Report(Format("{0}: the content of \"{1}\" is undefined", what, buffer->name));
      hash = Mix(hash, ContentOf(value->AsBuffer()));
    } else if (value->kind < ValueKind::Texture) {
      // Relies on the order of ValueKind, where the plain numbers come before Texture and Buffer.
      hash = Mix(hash, value->bytes);
    }
  }
  return hash;
}

void RecordingDevice::Draw(const DeviceTargets& targets, const DrawCall& call) {
  // Hashed before any target changes, so the fingerprint reflects the inputs as the draw found
  // them.
  const uint64_t drawn = Sample(*call.shader, call.pass, call.inputs, &targets);
  // The last block must be the globals, and must not be null.
  CheckGlobals(*call.inputs.values.back());
  if (call.viewport.width <= 0 || call.viewport.height <= 0) Report(call.shader->name + ": the viewport has no size");

  Call& record = draws.emplace_back(Describe(*call.shader, call.pass, call.inputs));
  record.object = call.object;
  record.state = call.state;
  record.topology = call.topology;
  record.vertexCount = call.vertexCount;
  record.instanceCount = call.instanceCount;
  record.viewport = call.viewport;
  for (int i = 0; i < targets.colorCount; ++i) {
    record.colors.push_back(Describe(targets.colors[i]));
    // Mixes on top of what is there, because a draw may leave part of the target showing. This
    // also makes an undefined target defined. Targets whose output bit is off are recorded but
    // keep their content.
    if (call.state.outputs >> i & 1) Content(targets.colors[i].view) = Mix(Content(targets.colors[i].view), drawn);
  }
  if (targets.depth.view) {
    record.depth = Describe(targets.depth);
    if (call.state.depthWrite) Content(targets.depth.view) = Mix(Content(targets.depth.view), drawn);
  }
  events.push_back(Format("draw {0} {1}", call.shader->name, call.pass));
}

void RecordingDevice::Dispatch(const DispatchCall& call) {
  if (!caps.compute) Report("compute is not supported");
  // Reads are checked before the writes below, so a texture that is both read and written is
  // judged by its old content.
  const uint64_t computed = Sample(*call.shader, call.kernel, call.inputs, nullptr);
  for (const ShaderBinding& binding : call.shader->passes[call.kernel].writes) {
    if (!call.inputs.Uses(binding)) continue;
    const std::optional<ShaderValue> value = call.inputs.Find(binding.name);
    if (const DeviceView view = value ? Use(value->AsTexture()) : DeviceView()) {
      if (!view.texture->spec.randomWrite) Report(Format("\"{0}\" has no random write", view.texture->name));
      // Replaces every mip and layer of the side, not just the bound view.
      std::ranges::fill(SideOf(view), computed);
    } else if (const BufferData* buffer = value ? Use(value->AsBuffer()) : nullptr) {
      // The bytes themselves stay as they were; only the flag tells that the kernel wrote here.
      MemoryOf(*buffer).written = true;
    } else {
      Report(Format("{0} writes {1}: it is unbound", call.shader->name, binding.name));
    }
  }
  dispatches.emplace_back(Describe(*call.shader, call.kernel, call.inputs)).groups = call.groups;
  events.push_back(Format("dispatch {0} {1}", call.shader->name, call.kernel));
}

// The target takes over the very fingerprint of the source, so a copy compares equal to its
// original.
void RecordingDevice::Copy(const DeviceView& from, const DeviceView& to) {
  Content(to) = Read("a copy", from);
  events.push_back(Format("copy {0}>{1}", from.texture->name, to.texture->name));
}

void RecordingDevice::Stretch(const DeviceView& from, const DeviceView& to) {
  Content(to) = Read("a blit", from);
  events.push_back(Format("stretch {0}>{1}", from.texture->name, to.texture->name));
}

// Each mip takes the fingerprint of mip 0 in its own layer. An undefined mip 0 spreads without a
// report.
void RecordingDevice::GenerateMips(const TextureData& texture) {
  for (int layer = 0; layer < texture.spec.LayerCount(); ++layer) {
    for (int mip = 1; mip < texture.spec.MipCount(); ++mip)
      Content({&texture, mip, layer}) = Content({&texture, 0, layer});
  }
  events.push_back("mips " + texture.name);
}

// The range must fit in the size the buffer was created with, as nothing grows here.
void RecordingDevice::Upload(const BufferData& buffer, size_t offset, ByteView bytes) {
  std::copy(bytes.begin(), bytes.end(), MemoryOf(buffer).bytes.begin() + offset);
  MemoryOf(buffer).written = true;
  events.push_back("upload " + buffer.name);
}

// Goes through Upload, so it marks the target as written and logs an "upload" event under its
// name.
void RecordingDevice::CopyBuffer(const BufferData& from, size_t fromOffset, const BufferData& to, size_t toOffset,
                                 size_t size) {
  Upload(to, toOffset, Tessaroc::ToBytes(ByteView(MemoryOf(from).bytes).subspan(fromOffset, size)));
}

void RecordingDevice::ReadPixels(const DeviceView& view, std::span<Color> pixels) {
  // Called for its report alone.
  Read("a read-back", view);
  const std::vector<Color>& own = view.texture->pixels;
  if (const std::optional<Color> color = ImagesOf(*view.texture).lastClear) {
    std::ranges::fill(pixels, *color);
  } else if (view.mip == 0 && !own.empty()) {
    // The texture's pixels hold mip 0 layer by layer, and `pixels` must span exactly one layer: at
    // 4x4, layer 2 starts at 32. With no clear and no own pixels the caller's values stay
    // untouched.
    std::copy_n(own.begin() + view.layer * pixels.size(), pixels.size(), pixels.begin());
  }
}

void RecordingDevice::SignalFence(uint32_t fence) {
  m_signalled.push_back(fence);
  events.push_back("signal");
}

void RecordingDevice::WaitForFence(uint32_t fence) {
  // Checks order only and never blocks. Submit empties the list, so a signal counts only up to the
  // next submit.
  if (std::ranges::find(m_signalled, fence) == m_signalled.end()) Report("a fence is awaited before it is signalled");
  events.push_back("wait");
}

void RecordingDevice::WarmUp(const ShaderData& shader, const KeywordSet&) {
  events.push_back("warm up " + shader.name);
}

void RecordingDevice::Submit(const PropertyBlock& globals) {
  // Also catches globals that were set after the last draw.
  CheckGlobals(globals);
  m_signalled.clear();
  events.push_back("submit");
}

void RecordingDevice::CheckGlobals(const PropertyBlock& globals) {
  globals.ForEach([this](PropertyId id, const ShaderValue& value) {
    // Integers, textures and buffers have no floats, and so pass as finite.
    if (m_nonFinite.Has(id) || std::ranges::all_of(value.Floats(), [](float x) { return std::isfinite(x); })) return;
    const std::string problem = Format("the global {0} is not finite", id);
    // This runs for every draw, so a lasting bad value is reported once until the records are
    // cleared.
    if (std::ranges::find(problems, problem) == problems.end()) Report(problem);
  });
}

}  // namespace Host
