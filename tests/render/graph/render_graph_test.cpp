/*
 * Checks the render graph by what arrives at the recording device: a test records passes inside a
 * frame, the graph compiles and runs them, and the test then compares draws, events, created
 * resources and console lines with what it expects. The fixture supplies passes that sample one
 * texture and draw into another, so that contents depend on the passes before, and passes that are
 * culled for their empty renderer list. Results have to be read before the next frame, which
 * clears the records. Parameters that a test changes stay its own, since each test gets a new
 * fixture.
 */
#include <random>

#include "graph_fixture.h"
#include "host/gfx/render_settings.h"

namespace {

using namespace Tessaroc::Rendering;
using Host::Color;
using Host::LoadAction;
using Host::StoreAction;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Names = std::vector<std::string>;

constexpr int kSide = 16;
constexpr Host::TextureSpec kSpec{.width = kSide, .height = kSide};

TextureDesc Desc(std::string_view name, int depthBits = 0, int samples = 1) {
  TextureDesc desc(kSide, kSide);
  desc.name = name;
  desc.colorFormat = VerifiedGraphicsFormat::R8G8B8A8_UNorm;
  desc.depthBufferBits = depthBits;
  desc.msaaSamples = samples;
  return desc;
}

struct PaintData {
  const Host::Material* material;
  TextureHandle source;
  float seed;
};

struct Graph : Testing::GraphFixture {
  void TearDown() override { EXPECT_THAT(device.problems, IsEmpty()); }

  TextureHandle Create(std::string_view name) { return graph.CreateTexture(Desc(name)); }
  TextureHandle Output() { return graph.ImportTexture(&output); }

  /// A pass that draws into `target` what it samples from `source`.
  GraphicsRenderGraphBuilder<PaintData> Paint(std::string_view name, TextureHandle target, TextureHandle source = {},
                                              LoadAction load = LoadAction::Load, float seed = 0) {
    auto builder = graph.AddGraphicsPass<PaintData>(name);
    // The read is declared only for a valid source, because a default handle means that the pass
    // samples nothing. The seed also serves as the clear colour, so that passes with different
    // seeds can be told apart by what they leave.
    builder.Data() = {paint.Get(), source.IsValid() ? builder.ReadTexture(source) : source, seed};
    if (target.IsValid()) builder.SetColorAttachment(target, 0, load, Color(seed), StoreAction::Store);
    builder.SetRenderFunc([](PaintData& data, GraphicsGraphContext& context) {
      Host::PropertyBlock& block = context.renderGraphPool.GetTempMaterialPropertyBlock();
      block.SetTexture("_Source", data.source);
      block.SetFloat("_Seed", data.seed);
      context.cmd.DrawProcedural(Host::Mat4(1), data.material, 0, Host::Topology::Triangles, 3, 1, &block);
    });
    return builder;
  }

  /// A pass that its empty renderer list culls.
  GraphicsRenderGraphBuilder<PaintData> PaintNothing(TextureHandle target, TextureHandle source = {},
                                                     TextureHandle fallback = {}) {
    auto builder = Paint("Nothing", {}, source);
    // Attached here and not by Paint, which has no parameter for a fallback.
    builder.SetColorAttachment(target, 0, LoadAction::Clear, {}, StoreAction::Store, {}, fallback);
    // The list asks for a tag that no material here carries, so it stays empty, and the fixture's
    // renderer list culling drops the pass.
    builder.UseRendererList(graph.CreateRendererList({.culling = &context.Cull({}), .passTags = {"None"}}));
    return builder;
  }

  // `draw` counts the draws that reached the device in the latest frame. Culled passes have none,
  // while clears drawn with the clear material count too.
  const Host::TextureData& SampledBy(size_t draw) {
    return *device.Use(device.draws.at(draw).values.Find("_Source")->AsTexture()).texture;
  }

  Host::Ref<Host::Material> paint = assets.AddMaterial("Paint", R"([{"reads": ["_Source", "_Seed"]}])");
  Host::Texture output{kSpec, "Output"};
};

struct Step {
  int target;
  int source;  // -1 for none.
  bool clears;
  bool setupFollows;
};

/// Textures 0 and 1 are the outputs. Each texture is cleared by its first writer, and read only after that.
std::vector<Step> RandomSteps(std::mt19937& random, int textures) {
  std::vector<Step> steps;
  std::vector<bool> written(textures);
  for (int target = 0; steps.size() < 24;) {
    // One time in three the target stays as it was, which gives runs of steps on one texture that
    // the graph can merge.
    if (random() % 3 != 0) target = static_cast<int>(random() % textures);
    const int source = static_cast<int>(random() % textures);
    // A first write has to clear, since a pooled texture may still hold what another one left in
    // it. Later writes clear one time in four.
    const bool clears = !written[target] || random() % 4 == 0;
    // A source that has no contents yet, or that is the target itself, becomes -1, so no step
    // samples an unwritten texture or the one it draws into.
    steps.push_back({target, written[source] && source != target ? source : -1, clears, random() % 4 == 0});
    written[target] = true;
  }
  return steps;
}

TEST_F(Graph, RandomGraphsMatchANaiveInterpreter) {
  constexpr int kTextures = 9;
  std::mt19937 random(1);
  size_t executed = 0;
  for (int round = 0; round < 40; ++round) {
    const std::vector<Step> steps = RandomSteps(random, kTextures);
    // One separate texture for each handle, drawn in plain order, gives the contents that the
    // graph must reproduce. A deque keeps its elements in place while it grows.
    std::deque<Host::Texture> naive;
    while (naive.size() < kTextures) naive.emplace_back(kSpec);
    for (float seed = 0; const Step& step : steps) {
      cmd.SetTarget(naive[step.target]);
      // The comma operator raises the seed before the clear, so the first step has seed 1. The
      // graph's loop below counts in the same way, which keeps the two drawings comparable.
      if (++seed, step.clears) cmd.ClearTargets(Host::kClearColor, Color(seed));
      cmd.SetGlobalTexture("_Source", step.source < 0 ? Host::TextureView() : naive[step.source]);
      cmd.SetGlobal("_Seed", seed);
      cmd.DrawTriangle(paint.Get(), 0);
    }
    context.ExecuteAndClear(cmd);

    // Bits 0, 1 and 2 stand for disabled pass culling, merged passes and immediate mode. The
    // values 0 to 4 cover every mix of the first two, and immediate mode with neither.
    for (int options = 0; options < 5; ++options) {
      graph.DebugParams().disablePassCulling = options & 1;
      parameters.combineRenderPass = options & 2;
      graph.DebugParams().immediateMode = options & 4;
      Host::Texture outputs[] = {Host::Texture(kSpec), Host::Texture(kSpec)};
      Frame([&] {
        std::vector<TextureHandle> handles{graph.ImportTexture(&outputs[0]), graph.ImportTexture(&outputs[1])};
        while (handles.size() < kTextures) handles.push_back(Create("Scratch"));
        for (float seed = 0; const Step& step : steps) {
          Paint("Step", handles[step.target], step.source < 0 ? TextureHandle() : handles[step.source],
                step.clears ? LoadAction::Clear : LoadAction::Load, ++seed);
          if (step.setupFollows) graph.AddSetupPass("Setup").SetSetupFunc([](auto&, auto&) {});
        }
      });
      // Counted once a round, with pass culling on, hence the bound of 40 * 24 steps below. A
      // total under it shows that culling took place at all, without which the comparison would
      // prove little about it.
      if (options == 0) executed += std::ranges::count(ran, "Step");
      // Only the imported outputs are compared: scratch textures can share memory, and steps that
      // no output depends on may not have run.
      for (const int i : {0, 1}) ASSERT_EQ(device.ContentOf(outputs[i]), device.ContentOf(naive[i])) << round;
      ASSERT_THAT(device.problems, IsEmpty());
    }
  }
  EXPECT_LT(executed, 40 * 24u) << "nothing was culled";
  EXPECT_THAT(app.Entries(), IsEmpty());
}

TEST_F(Graph, UnreadPassesAreCulledUnlessAnyWriteIsImported) {
  Frame([&] {
    const TextureHandle feed = Create("Feed");
    const BufferHandle table = graph.CreateBuffer({4, 4});
    graph.AddComputePass("Fills").WriteBuffer(table);
    Paint("Feeds", feed);
    // Nothing reads its target, so it goes, and with it the only reader of both the feed and the
    // buffer, whose writers are culled in turn. In the last pass one imported target is enough,
    // although its second target is unread.
    Paint("Unread", Create("Unread"), feed).ReadBuffer(table);
    Paint("Pinned", Create("Pinned")).AllowPassCulling(false);
    Paint("Both", Output()).SetColorAttachment(Create("Second"), 1, LoadAction::Load, StoreAction::Store);
  });
  EXPECT_THAT(ran, ElementsAre("Pinned", "Both"));
}

TEST_F(Graph, AFailedPassLogsLeaksNothingAndLeavesTheNextFrameClean) {
  // Pass data that owns something. The test holds one reference and the pass another, so a use
  // count of 1 after the frame shows that the data was released although an earlier pass failed.
  struct Holder {
    void Release() { held.reset(); }
    std::shared_ptr<int> held;
  };
  const auto shared = std::make_shared<int>();
  const auto record = [&](bool fail) {
    const RenderGraphProfilingScope scope(graph, "Scope");
    const TextureHandle texture = Create("A");
    auto first = Paint("First", texture, {}, LoadAction::Clear);
    if (fail) first.SetRenderFunc([](auto&, auto&) { throw std::runtime_error("boom"); });
    Paint("Second", Output(), texture);
    auto last = graph.AddSetupPass<Holder>("Last");
    last.Data().held = shared;
    last.SetSetupFunc([](auto&, auto&) {});
  };
  parameters.nativeRenderPass = true;
  Frame([&] { record(true); });
  // The failing pass has index 1 because the scope's begin marker is pass 0. The exception ends up
  // as console errors and does not leave the frame.
  EXPECT_THAT(app.Errors(), ElementsAre("Render Graph Execution error at pass First (1)", HasSubstr("boom"),
                                        "Render Graph Execution error"));
  EXPECT_THAT(app.Lines(Host::Console::Kind::Warning), ElementsAre(""));
  EXPECT_THAT(ran, IsEmpty());
  EXPECT_EQ(shared.use_count(), 1);

  app.ClearEntries();
  Frame([&] { record(false); });
  EXPECT_THAT(ran, ElementsAre("First", "Second", "Last"));
  // The records cover the second frame alone. Only the output is new to the device, so texture A
  // came out of the pool, which means that the failed frame had given it back.
  EXPECT_THAT(device.created, ElementsAre("Output"));
  EXPECT_THAT(app.Entries(), IsEmpty());
}

TEST_F(Graph, APassThatThrowsLeavesNoSampleOpen) {
  {
    const RenderGraphExecution execution = graph.RecordAndExecute(parameters);
    Paint("Fails", Output()).SetRenderFunc([](auto&, auto&) { throw std::runtime_error("boom"); });
  }
  context.ExecuteAndClear(cmd);
  // Samples are checked after the buffer is executed and before it is submitted, a point that
  // Frame does not expose, so the frame's steps are written out here.
  EXPECT_THAT(device.openSamples, IsEmpty());
  context.Submit();
}

TEST_F(Graph, ProfilingScopesKeepTheirNamesAndAreCountedPerCamera) {
  using Marker = std::tuple<std::string, std::string, bool>;
  std::vector<Marker> markers;
  // Added beside the fixture's own handler, which still fills `ran`. The markers are picked out of
  // the compiled graph because the names of executed passes leave them out.
  graph.onExecuted.Add([&](const CompiledGraph& compiled) {
    for (int i = 0; i < compiled.PassCount(); ++i) {
      const RenderGraphPass& pass = *compiled.Pass(i).pass;
      if (pass.type == PassType::Profiler)
        markers.emplace_back(pass.name, pass.profiler.groupName, pass.profiler.isBegin);
    }
  });
  Frame([&] {
    graph.BeginRecordNewCamera(7);
    {
      const RenderGraphProfilingScope outer(graph, "Outer");
      const RenderGraphProfilingScope inner(graph, "Inner");
      Paint("Draw", Output());
    }
    // Only the start of a scope takes an id: two closed scopes leave the count at 2, and a new
    // camera sets it back to 0.
    EXPECT_EQ(graph.CurrentProfilerId(), 2);
    graph.BeginRecordNewCamera(9);
    EXPECT_EQ(graph.CurrentCameraInstanceId(), 9);
    EXPECT_EQ(graph.CurrentProfilerId(), 0);
  });
  // The inner scope closes first, but an end marker carries the graph's name instead of the
  // scope's, so the last two markers are equal.
  EXPECT_THAT(markers, ElementsAre(Marker("BeginProfile", "Outer", true), Marker("BeginProfile", "Inner", true),
                                   Marker("EndProfile", "Test", false), Marker("EndProfile", "Test", false)));
  EXPECT_THAT(ran, ElementsAre("Draw"));
}

// Lists are built when the graph compiles, so a pass draws them without a context too. One that was built beforehand
// keeps its pass, also when it is empty.
TEST_F(Graph, RendererListsAreBuiltWhenTheGraphCompiles) {
  struct ListData {
    RendererListHandle list;
  };
  assets.AddCube("Crate", {0, 0, 0}, assets.AddMaterial("Lit", R"([{"tag": "Lit"}])"));
  Host::CullingResults& culling = context.Cull({});
  // Created by the context itself, outside the recording and before the graph is told to treat its
  // context as invalid.
  const Host::RendererList& builtBefore = context.CreateRendererList({.culling = &culling, .passTags = {"None"}});
  const auto draw = [&](std::string_view name, TextureHandle target, RendererListHandle list) {
    auto builder = graph.AddGraphicsPass<ListData>(name);
    builder.Data().list = builder.UseRendererList(list);
    builder.SetColorAttachment(target, 0, LoadAction::Clear, StoreAction::Store);
    builder.SetRenderFunc([](ListData& data, GraphicsGraphContext& pass) { pass.cmd.DrawRendererList(data.list); });
  };
  parameters.invalidContextForTesting = true;
  {
    const RenderGraphExecution execution = graph.RecordAndExecute(parameters);
    draw("Plain", Output(), graph.CreateRendererList({.culling = &culling, .passTags = {"Lit"}}));
    const TextureHandle own = Create("Own");
    draw("Built before", own, graph.CreateRendererList(builtBefore));
    Paint("Reader", Output(), own);
  }
  EXPECT_THAT(ran, ElementsAre("Plain", "Built before", "Reader"));
  context.ExecuteAndClear(cmd);
  context.Submit();
  // Three passes ran but only two drew: the crate and the reader. The empty list keeps its pass,
  // yet adds no draw.
  ASSERT_THAT(device.draws, testing::SizeIs(2));
  EXPECT_EQ(device.draws[0].object, "Crate");
}

TEST_F(Graph, TheFrameLogNamesTheRendererListsOfPassesThatWereNotCulledBeforehand) {
  graph.DebugParams().enableLogging = graph.DebugParams().logFrameInformation = true;
  const auto list = [&] { return graph.CreateRendererList({.culling = &context.Cull({}), .passTags = {"None"}}); };
  Frame([&] {
    const TextureHandle empty = Create("Empty");
    PaintNothing(empty);
    Paint("Reads", Output(), empty);
    Paint("Unread", Create("Unread")).UseRendererList(list());
    auto kept = Paint("Kept", Output());
    kept.UseRendererList(list());
    kept.AllowRendererListCulling(false);
  });
  // Passes are numbered 0 to 3 and lists 0 to 2 in the order of recording. Pass 2 with list 1 is
  // missing, because its unread target had it culled already. Pass 0 is named although its empty
  // list culls it afterwards.
  EXPECT_THAT(
      app.Lines(Host::Console::Kind::Plain),
      ElementsAre(HasSubstr("Renderer lists:\n  [0] Renderers 0: 0 renderers\n  [3] Renderers 2: 0 renderers\n")));
}

TEST_F(Graph, MisuseIsNamed) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"RenderPass Idle was not provided", [&] { graph.AddSetupPass("Idle"); }},
      {"Trying to use a texture (Unwritten)", [&] { Paint("Reader", Output(), Create("Unwritten")); }},
      {"Buffer resource 'Table' in asynchronous pass 'Async' is missing synchronization",
       [&] {
         auto builder = graph.AddRenderPass("Async");
         builder.EnableAsyncCompute(true);
         builder.CreateTransientBuffer(BufferDesc{1, 4, {}, "Table"});
       }},
  };
  for (const auto& [message, record] : cases) {
    Frame(record);
    EXPECT_TRUE(app.Logged(message)) << message;
  }
  // The first Dispose runs the graph, here without passes, and ends the execution. The second
  // finds none to end and logs an error instead of throwing.
  RenderGraphExecution execution = graph.RecordAndExecute(parameters);
  execution.Dispose();
  execution.Dispose();
  EXPECT_TRUE(app.Logged("RenderGraph.RecordAndExecute was not called before executing"));

  parameters.invalidContextForTesting = true;
  // The same mistake as in the first case above, but without a context it leaves Dispose as an
  // exception instead of a console line.
  RenderGraphExecution contextless = graph.RecordAndExecute(parameters);
  graph.AddSetupPass("Idle");
  EXPECT_THROW(contextless.Dispose(), Tessaroc::InvalidOperationError);
}

TEST_F(Graph, AStaleHandleReachesNothing) {
  TextureHandle stale;
  Frame([&] { stale = Create("Old"); });
  EXPECT_EQ(stale.handle.Stamp(), 0x20000u);
  Frame([&] {
    const TextureHandle fresh = Create("New");
    EXPECT_EQ(fresh.handle.Stamp(), 0x5AC30000u);
    // Equality ignores the stamp. Both handles are the first texture of their frame, so they
    // compare equal although they belong to different executions, and only the validity check
    // tells them apart.
    EXPECT_EQ(fresh, stale);
    EXPECT_FALSE(stale.IsValid() || stale.View());
    EXPECT_THROW(Paint("Reader", Output()).ReadTexture(stale), Tessaroc::ArgumentError);
    EXPECT_THROW(graph.CreateSubTexture(stale, 0, Host::CubeFace::Unknown, 0), Tessaroc::ArgumentError);
  });
  ResourceHandle::NewExecution(55829);
  EXPECT_FALSE(ResourceHandle(1, RenderGraphResourceType::Texture).IsShared());
}

TEST_F(Graph, PooledTexturesAreSharedBetweenPassesAndGoAfterTenIdleFrames) {
  const auto chain = [&] {
    TextureHandle last;
    for (const char* name : {"A", "B", "C", "D"}) {
      const TextureHandle next = Create(name);
      // The exchange hands over the previous texture as the source and keeps the new one for the
      // next pass. A samples nothing, as `last` is still invalid then.
      Paint(name, next, std::exchange(last, next), LoadAction::Clear);
    }
    Paint("Out", Output(), last);
  };
  Frame(chain);
  // A pass needs just its source and its target at one time, so C can take the texture of A, and D
  // that of B. Two pooled textures and the output make 3.
  EXPECT_EQ(device.LiveResourceCount(), 3);
  Frame(chain);
  EXPECT_THAT(device.created, IsEmpty());
  for (int idle = 1; idle <= 11; ++idle) {
    Frame([] {});
    context.Finish();
    // The pooled textures survive ten idle frames. The eleventh drops both and leaves the output,
    // which the fixture owns.
    EXPECT_EQ(device.LiveResourceCount(), idle <= 10 ? 3 : 1) << idle;
  }
}

TEST_F(Graph, ASharedTextureOutlivesItsExecution) {
  TextureHandle shared;
  Frame([&] {
    const TextureHandle before = Create("Before");
    shared = graph.CreateSharedTexture(Desc("Shared"));
    EXPECT_EQ(graph.GetTextureDesc(before).name, "Before");
    Paint("Write", shared, {}, LoadAction::Clear);
  });
  Frame([&] { Paint("Read", Output(), shared); });
  EXPECT_EQ(SampledBy(0).name, "Shared");

  const int live = device.LiveResourceCount();
  for (int i = 0; i < 31; ++i) Frame([] {});
  // One resource goes during the idle frames, yet the shared handle stays registered: it can still
  // be released once, and only the second release throws.
  EXPECT_EQ(device.LiveResourceCount(), live - 1);
  graph.ReleaseSharedTexture(shared);
  EXPECT_THROW(graph.ReleaseSharedTexture(shared), Tessaroc::InvalidOperationError);
}

TEST_F(Graph, ReadersOfAListCulledPassGetAStandIn) {
  const auto sampled = [&](Color clearColor, bool laterWriter) -> const Host::TextureData& {
    Frame([&] {
      TextureDesc desc = Desc("Own");
      desc.clearColor = clearColor;
      const TextureHandle texture = graph.CreateTexture(desc);
      PaintNothing(texture);
      if (laterWriter) Paint("Writer", texture);
      Paint("Reader", Output(), texture);
    });
    EXPECT_THAT(device.problems, IsEmpty());
    // The flag doubles as the index: with a later writer, that pass has draw 0 and the reader draw
    // 1.
    return SampledBy(laterWriter);
  };
  EXPECT_EQ(sampled({0, 0, 0, 1}, false).name, "Black");
  EXPECT_EQ(sampled({1, 1, 1, 1}, false).name, "White");
  EXPECT_EQ(sampled({1, 0, 0, 1}, false).spec.width, 1);
  EXPECT_EQ(sampled({0, 0, 0, 1}, true).spec.width, kSide);
  EXPECT_THAT(Names(device.events.begin(), device.events.begin() + 2), ElementsAre("bind Own", "clear color"));

  // An output without a reader gets no stand-in, and a later writer gets it as it is.
  Frame([&] {
    const TextureHandle unread = Create("Unread"), read = Create("Read");
    PaintNothing(unread).SetColorAttachment(read, 1, LoadAction::Clear, {}, StoreAction::Store);
    // Nothing reads its target, so without this it would be culled and there would be no later
    // writer to test.
    Paint("Writer", unread).AllowPassCulling(false);
    Paint("Reader", Output(), read);
  });
  EXPECT_EQ(SampledBy(1).name, "Black");
  EXPECT_THAT(device.events, Not(Contains("clear color")));

  Frame([&] {
    TextureDesc desc = Desc("Never written");
    // Allows a read of a texture that has no writer. Without the flag the same recording is
    // reported as an error, as MisuseIsNamed shows.
    desc.fallBackToBlackTexture = true;
    Paint("Reader", Output(), graph.CreateTexture(desc));
  });
  EXPECT_EQ(SampledBy(0).name, "Black");
}

TEST_F(Graph, NamedFallbacksChainAndKeepTheirTextureAlive) {
  Frame([&] {
    const TextureHandle scene = Create("Scene"), first = Create("First"), second = Create("Second");
    Paint("Scene", scene, {}, LoadAction::Clear);
    PaintNothing(first, scene, scene);
    // Its fallback was itself left to a fallback, so whoever uses Second is led through First to
    // Scene.
    PaintNothing(second, first, first);
    // Runs after the last pass that names Scene directly. If Scene's life ended there, this new
    // texture could take its memory before the overlay and the reader get to it through Second.
    Paint("Between", Create("Between")).AllowPassCulling(false);
    Paint("Overlay", second);
    Paint("Reader", Output(), second);
  });
  EXPECT_THAT(ran, ElementsAre("Scene", "Between", "Overlay", "Reader"));
  // Draw 2 is the overlay. A later writer draws into the fallback texture itself, not into a copy.
  EXPECT_EQ(device.draws.at(2).colors[0].name, "Scene");
  EXPECT_EQ(SampledBy(3).name, "Scene");

  Frame([&] {
    const TextureHandle texture = Create("Own");
    PaintNothing(texture, {}, graph.ImportTexture(&Host::GetBuiltInTexture(Host::BuiltInTexture::Magenta)));
    Paint("Reader", Output(), texture);
  });
  EXPECT_EQ(SampledBy(0).name, "Magenta");
}

TEST_F(Graph, AMergedChainBindsOnceAndStoresAsItsLastPass) {
  for (const bool native : {false, true}) {
    parameters.nativeRenderPass = native;
    Frame([&] {
      const TextureHandle color = Create("Color"), depth = graph.CreateTexture(Desc("Depth", 24));
      Paint("A", color, {}, LoadAction::Clear).SetDepthAttachment(depth, LoadAction::Clear, StoreAction::DontCare);
      graph.AddSetupPass("Setup").SetSetupFunc([](auto&, auto&) {});
      // Has the attachments of A and is merged with it across the setup pass. It clears depth in
      // the middle of the merged pass and stores it for the reader, where A does not care, so the
      // store action of the last pass has to count.
      Paint("B", color).SetDepthAttachment(depth, LoadAction::Clear, StoreAction::Store);
      Paint("Reader", Output(), depth);
    });
    // Within a native pass the second depth clear is drawn with pass 0 of the clear material,
    // which writes no colour. Otherwise it is an ordinary clear. Either way the four events after
    // the first bind contain no other bind.
    const Names expected = native ? Names{"clear color", "clear depth", "draw Paint 0", "draw Clear 0"}
                                  : Names{"clear color depth", "draw Paint 0", "clear depth", "draw Paint 0"};
    EXPECT_EQ(device.events.at(0), "bind Color+Depth");
    EXPECT_EQ(Names(device.events.begin() + 1, device.events.begin() + 5), expected);
    EXPECT_THAT(device.problems, IsEmpty());
  }
}

TEST_F(Graph, ResolvesAndClearsAtCreationAreNeverMergedAway) {
  for (const int mode : {0, 1, 2}) {
    parameters.nativeRenderPass = mode > 0;
    parameters.hardwareResolveDepth = mode > 1;
    Frame([&] {
      const TextureHandle color = graph.CreateTexture(Desc("MS", 0, 4)), resolved = Create("Resolved");
      const TextureHandle depth = graph.CreateTexture(Desc("DepthMS", 24, 4));
      const TextureHandle resolvedDepth = graph.CreateTexture(Desc("Depth", 24));
      // The second draw has the same attachments but no resolve targets. If the two were merged
      // and stored as the last one, the textures that are read below would miss the resolve of the
      // first.
      for (const bool resolves : {true, false}) {
        auto builder = Paint("Draw", {});
        builder.SetColorAttachment(color, 0, LoadAction::Clear, {}, StoreAction::Resolve,
                                   resolves ? resolved : TextureHandle());
        builder.SetDepthAttachment(depth, LoadAction::Clear, StoreAction::Resolve,
                                   resolves ? resolvedDepth : TextureHandle());
      }
      const TextureHandle target = Output();
      Paint("Color", target, resolved);
      TextureDesc cleared = Desc("Cleared");
      // Clearing this texture at creation needs another target between two passes that both draw
      // into the output. The check of the last draw shows that the output is bound again
      // afterwards.
      cleared.clearBuffer = true;
      Paint("Depth", target, resolvedDepth).CreateTransientTexture(cleared);
    });
    EXPECT_THAT(device.events, Contains("copy MS>Resolved"));
    // Only the hardware resolve copies depth. In modes 0 and 1 it is drawn with the resolve
    // material, while colour is copied in all three.
    EXPECT_THAT(device.events, Contains(mode > 1 ? "copy DepthMS>Depth" : "draw ResolveDepth 0"));
    EXPECT_EQ(device.draws.back().colors[0].name, "Output");
    EXPECT_THAT(device.problems, IsEmpty());
  }
}

TEST_F(Graph, SeveralAttachmentsAreClearedWithTheMaterial) {
  using enum LoadAction;
  // The numbers are passes of ClearPasses: 10 writes outputs 0 and 1 with depth, 18 the same
  // outputs without depth. In the last case output 0 is loaded, so pass 2 writes output 1 alone,
  // and depth gets a clear of its own.
  const std::tuple<LoadAction, LoadAction, LoadAction, Names> cases[] = {
      {Clear, Clear, Clear, {"draw Clear 10"}},
      {Clear, Clear, Load, {"draw Clear 18"}},
      {Load, Clear, Clear, {"clear depth", "draw Clear 2"}},
  };
  for (const auto& [first, second, depth, expected] : cases) {
    Frame([&, first = first, second = second, depth = depth] {
      auto builder = Paint("Draw", Output(), {}, first);
      builder.SetColorAttachment(Create("Normals"), 1, second, Color(0.5f), StoreAction::Store);
      builder.SetDepthAttachment(graph.CreateTexture(Desc("Depth", 24)), depth, StoreAction::Store);
    });
    // Leaves out the bind at the start, and the paint draw and the submit at the end.
    EXPECT_EQ(Names(device.events.begin() + 1, device.events.end() - 2), expected);
    EXPECT_EQ(device.draws[0].values.Find("_RenderGraph_ClearColor1")->AsVector(), Color(0.5f));
  }
}

TEST_F(Graph, ABlitFlipsAndEncodesOnlyForTheScreen) {
  device.caps.needsSrgbBlit = parameters.nativeRenderPass = true;
  const auto camera = Testing::Place<Host::Camera>("Camera");
  const auto blit = assets.AddMaterial("Blit", R"([{"reads": ["_SourceTex"]}])");
  for (const bool toScreen : {true, false}) {
    camera->target = toScreen ? nullptr : &output;
    Frame([&] {
      const auto [color, depth] = graph.ImportBackbuffer(*camera);
      EXPECT_EQ(graph.GetTextureDesc(color).name, toScreen ? "Backbuffer" : "Output");
      EXPECT_EQ(graph.GetTextureDesc(graph.ImportBackbuffer(Host::TextureView::BackBuffer())).name, "Backbuffer");
      EXPECT_EQ(color.IsBackbuffer(), toScreen);
      EXPECT_EQ(depth.IsValid(), toScreen);
      auto builder = graph.AddBlitPass("Blit");
      builder.SetSource(graph.DefaultResources().whiteTexture);
      builder.SetColorDestination(color, true);
      builder.SetMaterial(blit.Get(), 0);
      // Flip and conversion are requested in both rounds. The checks below show that they take
      // effect only when the destination is the back buffer.
      builder.SetFlip(true);
      builder.RequireSrgbConversion(true);
      builder.SetViewport({1, 2, 3, 4});
      builder.SetSetupFunc([](auto&, auto&) {});
    });
    const Host::RecordingDevice::Call& draw = device.draws.at(0);
    EXPECT_EQ(draw.values.Find("_BlitScaleBias")->AsVector().y, toScreen ? -1 : 1);
    EXPECT_EQ(draw.keywords.Has("_LINEAR_TO_SRGB_CONVERSION"), toScreen);
    EXPECT_EQ(draw.viewport, Host::Rect(1, 2, 3, 4));
  }
}

TEST_F(Graph, AsynchronousWorkIsFencedAndKeepsItsResourcesUntilAwaited) {
  Frame([&] {
    const TextureHandle input = Create("Input"), result = Create("Result");
    Paint("Input", input, {}, LoadAction::Clear);
    {
      auto builder = graph.AddRenderPass<std::pair<TextureHandle, TextureHandle>>("Async");
      builder.EnableAsyncCompute(true);
      builder.Data() = {builder.ReadTexture(input), builder.WriteTexture(result)};
      builder.SetRenderFunc([](auto& data, RenderGraphContext& pass) { pass.cmd.Copy(data.first, data.second); });
    }
    Paint("Meanwhile", Create("Meanwhile")).AllowPassCulling(false);
    graph.AddMovePass(result, Output());
  });
  // Work that crosses between the queues takes a signal and a wait: the copy waits for the drawn
  // input, and the move waits for the copied result. The pass in between depends on neither and is
  // not held up.
  EXPECT_THAT(device.events,
              ElementsAre("bind Input", "clear color", "draw Paint 0", "signal", "wait", "copy Input>Result", "signal",
                          "bind Meanwhile", "draw Paint 0", "wait", "copy Result>Output", "submit"));
  // The last reader of Input comes before this pass, but its copy may still be running until the
  // second wait. The texture is therefore not handed on, and a new one is created.
  EXPECT_THAT(device.created, Contains("Meanwhile"));
}

TEST_F(Graph, ABufferSetupPassUploadsAPartOfItsData) {
  struct UploadData {
    BufferHandle buffer;
  };
  const auto buffer = std::make_shared<const Host::Buffer>(Host::BufferKind::Structured, 2, 4, "Part");
  Frame([&] {
    auto builder = graph.AddBufferSetupPass<UploadData>("Upload");
    builder.Data().buffer = builder.WriteBuffer(graph.ImportBuffer(buffer));
    builder.SetSetupFunc([](UploadData& data, BufferSetupGraphContext& pass) {
      const uint32_t values[] = {1, 2, 3, 4};
      // Two values from index 3 would run past the end of the four. The exception is caught inside
      // the function, since the graph would otherwise take it for a failed pass.
      EXPECT_THROW(pass.cmd.SetBufferData(data.buffer, values, 3, 0, 2), Tessaroc::ArgumentOutOfRangeError);
      // Copies two values from source index 1 to buffer index 0, which leaves 2 and 3 in the
      // buffer.
      pass.cmd.SetBufferData(data.buffer, values, 1, 0, 2);
    });
  });
  uint32_t uploaded[2];
  const Tessaroc::ByteView bytes = device.ContentOf(*buffer);
  ASSERT_EQ(bytes.size(), sizeof uploaded);
  std::memcpy(uploaded, bytes.data(), sizeof uploaded);
  EXPECT_THAT(uploaded, ElementsAre(2, 3));
}

TEST_F(Graph, FormatsAreVerifiedForTheirUsageAndFallBackAsGiven) {
  using Host::FormatUsage;
  using Host::PixelFormat;
  using Verified = VerifiedGraphicsFormat;
  const PixelFormat half = PixelFormat::R16G16B16A16_SFloat, full = PixelFormat::R32G32B32A32_SFloat;
  device.caps.Forbid(half, FormatUsage::Render);
  device.caps.Forbid(full, FormatUsage::Render);
  // A fallback is handed back as it is, even one that the device cannot render to either.
  EXPECT_EQ(Verified::Compatible(half, Verified(full)), full);
  // Only rendering was forbidden, so the format stands for sampling and the fallback is not used.
  EXPECT_EQ(Verified::Compatible(half, FormatUsage::Sample, Verified(full)), half);
  EXPECT_FALSE(Verified::TryVerify(half));
  EXPECT_FALSE(Verified::TryVerify(half, std::nullopt));
  EXPECT_EQ(Verified::TryVerify(half, Verified::R8G8B8A8_UNorm), Verified::R8G8B8A8_UNorm);
  EXPECT_EQ(Verified::TryVerify(PixelFormat::R8G8B8A8_SRGB), Verified::R8G8B8A8_SRGB);
  // Without half floats the default HDR format is the LDR one.
  EXPECT_EQ(Verified::Get(RenderTextureFormat::DefaultHDR, ReadWriteMode::Default), Verified::R8G8B8A8_SRGB);
  // Wrapping a format directly does not verify it, so even the forbidden one can be held. The hash
  // is simply the format's number.
  EXPECT_EQ(std::hash<Verified>()(Verified(half)), static_cast<size_t>(half));

  // Only the default mode follows the colour space. The explicit sRGB and linear modes give the
  // same format in both rounds.
  for (const auto& [space, expected] : {std::pair(Host::ColorSpace::Linear, Verified::R8G8B8A8_SRGB),
                                        {Host::ColorSpace::Gamma, Verified::R8G8B8A8_UNorm}}) {
    Host::Graphics::Settings().colorSpace = space;
    EXPECT_EQ(Verified::Get(RenderTextureFormat::Default, ReadWriteMode::Default), expected);
    EXPECT_EQ(Verified::Get(RenderTextureFormat::Default, ReadWriteMode::sRGB), Verified::R8G8B8A8_SRGB);
    EXPECT_EQ(Verified::Get(RenderTextureFormat::Default, ReadWriteMode::Linear), Verified::R8G8B8A8_UNorm);
  }
  // The settings are global and outlive the fixture, so the linear space, which the check of the
  // HDR default above relies on, is put back for the tests that follow.
  Host::Graphics::Settings().colorSpace = Host::ColorSpace::Linear;
}

}  // namespace
