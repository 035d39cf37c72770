/*
 * Runs a render graph against a recording device so that a test can look at what reached it. A
 * frame clears the device's records, lets the test record its passes and runs the graph when the
 * execution goes out of scope; after that it executes and submits the command buffer and ends the
 * graph's frame. The records therefore hold the latest frame only.
 */
#pragma once

#include "base/format.h"
#include "host/gfx/recording_device.h"
#include "render/graph/render_graph.h"
#include "support/test_app.h"
#include "support/test_assets.h"

namespace Testing {

using namespace Tessaroc::Rendering;

/// The passes of the graph's clear material.
inline std::string ClearPasses() {
  std::string passes = R"([{"outputs": 0})";
  for (int i = 0; i < 24; ++i) {
    // Passes 1 to 8 write one colour output each, 9 to 16 the first one to eight outputs with
    // depth, and 17 to 24 the same outputs without depth. Pass 10, for example, comes from i = 9:
    // (2 << 1) - 1 = 3, which is outputs 0 and 1.
    passes += Tessaroc::Format(R"(, {{"outputs": {0}, "depthWrite": {1}}})", i < 8 ? 1 << i : (2 << i % 8) - 1,
                               i / 8 == 1 ? "true" : "false");
  }
  return passes + "]";
}

inline constexpr std::string_view kResolveDepthPasses = R"([{"reads": [
    {"name": "_DepthBufferMS", "anyOf": ["_DEPTH_MSAA_2", "_DEPTH_MSAA_4", "_DEPTH_MSAA_8"]},
    {"name": "_DepthBuffer", "noneOf": ["_DEPTH_MSAA_2", "_DEPTH_MSAA_4", "_DEPTH_MSAA_8"]}]}])";

/// A render graph on the recording device.
struct GraphFixture : testing::Test {
  GraphFixture() {
    parameters.rendererListCulling = parameters.combineRenderPass = true;
    parameters.scriptableRenderContext = &context;
    parameters.commandBuffer = &cmd;
    parameters.rgClear = assets.AddMaterial("Clear", ClearPasses()).Get();
    parameters.rgDepthResolve = assets.AddMaterial("ResolveDepth", kResolveDepthPasses).Get();
    graph.onExecuted.Add([this](const CompiledGraph& compiled) { ran = compiled.ExecutedPassNames(); });
  }

  /// One frame with one execution.
  void Frame(const std::function<void()>& record) {
    device.ClearRecords();
    ++parameters.currentFrameIndex;
    {
      const RenderGraphExecution execution = graph.RecordAndExecute(parameters);
      record();
    }
    context.ExecuteAndClear(cmd);
    context.Submit();
    graph.EndFrame();
  }

  TestApp app;
  Host::RecordingDevice& device = Host::RecordingDevice::Install();
  Host::RenderContext& context = Host::RenderContext::Get();
  TestAssets assets;
  Host::CommandBuffer cmd;
  RenderGraph graph{"Test"};
  RenderGraphParameters parameters;
  std::vector<std::string> ran;
};

}  // namespace Testing
