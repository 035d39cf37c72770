/*
 * Records rendering commands into one stream of 64-bit words and replays them later against a
 * RenderState. Each recording method wraps its work in a small callable, which Record stores
 * behind a header, with bytes of varying length as payload; Run walks the headers in order and
 * calls each one. Arguments are therefore captured at recording, while resources named by id are
 * looked up at replay and may be gone by then. Clear rewinds the stream but keeps its memory,
 * which is what makes the pool of buffers at the end worthwhile.
 */
#include "host/gfx/command_buffer.h"

#include "host/gfx/render_state.h"

namespace Host {

using Tessaroc::ByteView;

namespace {

/// In the stream it is followed by the command and then by its payload, each padded to whole words.
struct Header {
  // Knows the command's real type, which the stream itself does not keep.
  void (*run)(const void* command, RenderState& state, ByteView payload);
  uint32_t commandWords;
  uint32_t payloadBytes;
};

// Rounds up: 0 bytes take 0 words, 8 take 1 and 12 take 2.
constexpr size_t WordsFor(size_t bytes) { return (bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t); }
constexpr size_t kHeaderWords = WordsFor(sizeof(Header));

struct Pool {
  std::vector<std::unique_ptr<CommandBuffer>> free;
};

void CheckColorCount(const Targets& targets) {
  // Checked while recording, so that the error reaches the caller who passed the targets rather
  // than whoever runs the buffer.
  if (targets.colorCount < 0 || targets.colorCount > kMaxColorTargets) {
    throw Tessaroc::ArgumentOutOfRangeError("up to 8 colour targets can be bound");
  }
}

Targets TargetsOf(TextureView color, TextureView depth) {
  Targets targets;
  targets.colors[0].view = color;
  targets.colorCount = color ? 1 : 0;
  targets.depth.view = depth;
  return targets;
}

}  // namespace

template <class Command>
void CommandBuffer::Record(const Command& command, ByteView payload) {
  // The stream moves commands as plain words when it grows, and Clear drops them without a
  // destructor call, so a command may own nothing.
  static_assert(std::is_trivially_copy_constructible_v<Command> && std::is_trivially_destructible_v<Command>);
  // Captures nothing, so it converts to the plain function pointer in the header. Commands without
  // a payload may leave out the second parameter.
  const auto run = [](const void* stored, RenderState& state, [[maybe_unused]] ByteView bytes) {
    if constexpr (std::is_invocable_v<Command, RenderState&>) {
      (*static_cast<const Command*>(stored))(state);
    } else {
      (*static_cast<const Command*>(stored))(state, bytes);
    }
  };
  const size_t start = m_used;
  // With a header of 2 words, a command of 20 bytes and a payload of 5 take 2 + 3 + 1 = 6 words.
  m_used += kHeaderWords + WordsFor(sizeof command) + WordsFor(payload.size());
  // Growing to twice the need keeps reallocations rare. The address is taken only afterwards,
  // since a resize may move the stream.
  if (m_used > m_stream.size()) m_stream.resize(2 * m_used);
  uint64_t* at = m_stream.data() + start;
  new (at) Header{run, WordsFor(sizeof command), static_cast<uint32_t>(payload.size())};
  new (at + kHeaderWords) Command(command);
  // The iterator form becomes one memmove; the range form from a span copies byte by byte.
  std::copy(payload.begin(), payload.end(), reinterpret_cast<uint8_t*>(at + kHeaderWords + WordsFor(sizeof command)));
}

void CommandBuffer::Run(RenderState& state) const {
  // Ends at m_used, not at the vector's size, as what lies beyond is spare room or left from
  // before a Clear. Nothing is consumed, so a buffer can run again.
  for (const uint64_t* at = m_stream.data(); at != m_stream.data() + m_used;) {
    const auto& header = *reinterpret_cast<const Header*>(at);
    const uint64_t* payload = at + kHeaderWords + header.commandWords;
    header.run(at + kHeaderWords, state, {reinterpret_cast<const uint8_t*>(payload), header.payloadBytes});
    at = payload + WordsFor(header.payloadBytes);
  }
}

void CommandBuffer::Clear() { m_used = m_blocksUsed = 0; }

void CommandBuffer::SetTargets(const Targets& targets) {
  CheckColorCount(targets);
  Record([=](RenderState& state) { state.SetTargets(targets); });
}

void CommandBuffer::SetTarget(TextureView color, TextureView depth) {
  Record([=](RenderState& state) { state.SetTargets(TargetsOf(color, depth)); });
}

void CommandBuffer::SetTarget(TextureView target) {
  Record([=](RenderState& state) {
    // Looked up at replay, when the device's texture is known. A colour texture with depth bits
    // binds as both, unless the view asks for its colour surface alone; a depth view is not bound
    // as colour.
    const DeviceView view = Graphics::CurrentDevice().Use(target);
    const bool depth = view && view.texture->spec.depthBits > 0 && view.surface != Surface::Color;
    state.SetTargets(TargetsOf(view && !view.IsDepth() ? target : TextureView(), depth ? target : TextureView()));
  });
}

void CommandBuffer::BeginNativePass(const Targets& targets) {
  CheckColorCount(targets);
  Record([=](RenderState& state) { state.BeginNativePass(targets); });
}

void CommandBuffer::EndNativePass() {
  Record([](RenderState& state) { state.EndNativePass(); });
}

void CommandBuffer::ClearTargets(ClearFlags flags, Color color, float depth, uint32_t stencil) {
  Record([=](RenderState& state) { state.Clear(flags, color, depth, stencil); });
}

void CommandBuffer::SetViewport(Rect pixels) {
  Record([=](RenderState& state) { state.viewport = pixels; });
}

void CommandBuffer::SetScissor(std::optional<Rect> pixels) {
  Record([=](RenderState& state) { state.scissor = pixels; });
}

void CommandBuffer::SetDepthBias(float bias, float slopeBias) {
  Record([=](RenderState& state) {
    state.depthBias = bias;
    state.slopeBias = slopeBias;
  });
}

void CommandBuffer::SetViewProjection(const Mat4& view, const Mat4& projection) {
  Record([=](RenderState& state) { state.SetViewProjection(view, projection); });
}

void CommandBuffer::SetGlobal(PropertyId id, const ShaderValue& value) {
  // The value's bytes go in as payload, because the command may hold only data of fixed size and
  // the caller's bytes need not last until the replay.
  Record(
      [id, kind = value.kind](RenderState& state, ByteView bytes) {
        state.globals.Set(id, {kind, bytes});
      },
      value.bytes);
}

void CommandBuffer::SetKeyword(Keyword keyword, bool enabled) {
  Record([=](RenderState& state) { state.keywords.Set(keyword, enabled); });
}

void CommandBuffer::SetKeyword(const Material& material, Keyword keyword, bool enabled) {
  // Changes the material itself when replayed, so later draws see the keyword too, even from other
  // buffers. A material that is gone by then is skipped.
  Record([=, id = material.Data().id](RenderState&) {
    if (auto* data = Resources::Find<MaterialData>(id)) data->keywords.Set(keyword, enabled);
  });
}

void CommandBuffer::SetKeyword(const Shader& compute, Keyword keyword, bool enabled) {
  Record([=, id = compute.Data().id](RenderState&) {
    if (auto* data = Resources::Find<ShaderData>(id)) data->enabledKeywords.Set(keyword, enabled);
  });
}

void CommandBuffer::DrawProcedural(const Mat4& matrix, const Material* material, int pass, Topology topology,
                                   int vertexCount, int instanceCount, const PropertyBlock* block) {
  if (!material) throw Tessaroc::NullReferenceError("a draw has no material");
  if (block) {
    // The block is copied, so the caller may change its own right after. Each copy has its own
    // allocation, so the pointer in the draw survives growth of m_blocks; after a Clear the copies
    // are overwritten in turn.
    if (m_blocksUsed == m_blocks.size()) m_blocks.push_back(std::make_unique<PropertyBlock>());
    block = &(*m_blocks[m_blocksUsed++] = *block);
  }
  const ProceduralDraw draw{matrix, material->Data().id, pass, topology, vertexCount, instanceCount, block};
  Record([=](RenderState& state) { state.Draw(draw); });
}

void CommandBuffer::DrawTriangle(const Material* material, int pass, const PropertyBlock* block) {
  DrawProcedural(Mat4(1), material, pass, Topology::Triangles, 3, 1, block);
}

void CommandBuffer::DrawRendererList(const RendererList& list) {
  // Only the address is stored, so the list must live until the buffer has run for the last time.
  Record([list = &list](RenderState& state) { state.Draw(*list); });
}

void CommandBuffer::SetComputeValue(const Shader& compute, PropertyId id, const ShaderValue& value) {
  // Sets the value on the shader itself, where it stays for later dispatches until it is set
  // again.
  const auto set = [id, kind = value.kind, shader = compute.Data().id](RenderState&, ByteView bytes) {
    if (auto* data = Resources::Find<ShaderData>(shader)) data->properties.Set(id, {kind, bytes});
  };
  Record(set, value.bytes);
}

void CommandBuffer::Dispatch(const Shader& compute, int kernel, glm::ivec3 groups) {
  Record([=, id = compute.Data().id](RenderState& state) { state.Dispatch(id, kernel, groups); });
}

void CommandBuffer::Copy(TextureView from, TextureView to) {
  Record([=](RenderState& state) { state.Copy(from, to); });
}

void CommandBuffer::Blit(TextureView from, TextureView to, const Material* material, int pass) {
  if (!material) return Record([=](RenderState& state) { state.Stretch(from, to); });
  // Both settings outlast the draw: `_MainTex` and the target stay as set here for the commands
  // that follow.
  SetGlobalTexture("_MainTex", from);
  SetTarget(to);
  DrawTriangle(material, pass);
}

void CommandBuffer::GenerateMips(TextureView texture) {
  Record([=](RenderState& state) { state.GenerateMips(texture); });
}

void CommandBuffer::IncrementUpdateCount(TextureView texture) {
  Record([=](RenderState&) {
    if (auto* data = Resources::Find<TextureData>(texture.texture)) ++data->updateCount;
  });
}

void CommandBuffer::Upload(BufferRange to, ByteView bytes) {
  // The bytes are copied at recording, so the caller may reuse its memory at once.
  Record([=](RenderState& state, ByteView stored) { state.Upload(to, stored); }, bytes);
}

void CommandBuffer::SetCounter(BufferRange buffer, uint32_t value) {
  Record([=](RenderState& state) {
    // The counter's place is worked out from the range at replay, so callers pass the buffer's
    // range and not the counter's.
    state.Upload(state.CounterOf(buffer), std::bit_cast<std::array<uint8_t, sizeof value>>(value));
  });
}

void CommandBuffer::CopyCounter(BufferRange from, BufferRange to) {
  Record([=](RenderState& state) { state.CopyBuffer(state.CounterOf(from), to); });
}

void CommandBuffer::BeginSample(std::string_view sample) {
  Record([](RenderState& state, ByteView text) { state.BeginSample(Tessaroc::AsText(text)); },
         Tessaroc::AsBytes(sample));
}

void CommandBuffer::EndSample() {
  Record([](RenderState& state) { state.EndSample(); });
}

Fence CommandBuffer::CreateFence() {
  // Shared by all buffers, so a number names one fence among them; the first is 1. Numbers follow
  // the order of recording, whereas signals follow the order in which buffers run.
  static constinit uint32_t lastNumber = 0;
  const Fence fence{++lastNumber};
  Record([=](RenderState&) { Graphics::CurrentDevice().SignalFence(fence.number); });
  return fence;
}

void CommandBuffer::WaitForFence(Fence fence) {
  Record([=](RenderState&) { Graphics::CurrentDevice().WaitForFence(fence.number); });
}

PooledCommandBuffer::PooledCommandBuffer(std::string_view name) {
  auto& free = Tessaroc::Global<Pool>().free;
  // An empty pool gets a new buffer, so it grows only when more are in use at once than it has.
  if (free.empty()) free.push_back(std::make_unique<CommandBuffer>());
  m_buffer = std::move(free.back());
  free.pop_back();
  // Buffers come back as their last user left them, so the commands, the name and the compute flag
  // are reset here.
  m_buffer->Clear();
  m_buffer->name = name;
  m_buffer->asyncCompute = false;
}

PooledCommandBuffer::~PooledCommandBuffer() { Tessaroc::Global<Pool>().free.push_back(std::move(m_buffer)); }

}  // namespace Host
