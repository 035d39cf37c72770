#pragma once

#include <gmock/gmock.h>

#include "host/gfx/recording_device.h"
#include "render/renderers/scene_rig.h"

namespace Testing {

/// Whole frames on the recording device. Each must run without a problem or an error.
struct FrameFixture : testing::Test, SceneRig {
  using Call = Host::RecordingDevice::Call;
  using Names = std::vector<std::string>;

  void Frame() {
    auto* pipeline = dynamic_cast<KeshRenderPipeline*>(Host::Graphics::CurrentPipeline());
    ASSERT_TRUE(pipeline) << testing::PrintToString(app.Errors());
    const Tessaroc::Delegate<void(const CompiledGraph&)> listener = [this](const CompiledGraph& compiled) {
      std::ranges::copy(compiled.ExecutedPassNames(), std::back_inserter(ran));
      for (int i = 0; i < compiled.PassCount(); ++i) {
        const RenderGraphPass& pass = *compiled.Pass(i).pass;
        if (pass.type == PassType::Profiler && pass.profiler.isBegin) scopes.push_back(pass.profiler.groupName);
      }
    };
    ran.clear();
    scopes.clear();
    device.ClearRecords();
    pipeline->Graph().onExecuted.Add(listener);
    app.Step();
    pipeline->Graph().onExecuted.Remove(listener);
    EXPECT_THAT(device.problems, testing::IsEmpty());
    EXPECT_THAT(app.Errors(), testing::IsEmpty());
  }

  Names Ran(std::string_view beginning) const {
    Names names;
    std::ranges::copy_if(ran, std::back_inserter(names), [&](const auto& name) { return name.starts_with(beginning); });
    return names;
  }

  /// The last draw of an object or with a shader.
  const Call& DrawOf(std::string_view name) const {
    for (const Call& call : device.draws | std::views::reverse) {
      if (call.object == name || call.shader == name) return call;
    }
    throw std::runtime_error(Tessaroc::Format("\"{0}\" was not drawn", name));
  }

  /// The objects that were drawn into a depth target.
  Names DrawnInto(std::string_view target) const {
    Names names;
    for (const Call& call : device.draws) {
      if (call.depth && call.depth->name == target && !call.object.empty()) names.push_back(call.object);
    }
    return names;
  }

  /// The global as the last frame left it.
  static Host::ShaderValue Published(Host::PropertyId id) {
    return Host::RenderContext::Get().Globals().Find(id).value();
  }

  Host::RecordingDevice& device = Host::RecordingDevice::Install();
  Names ran;
  Names scopes;  ///< The profiling scopes that were opened.
};

inline Host::Vec3 Project(const Host::Mat4& matrix, Host::Vec3 point) {
  const Host::Vec4 projected = matrix * Host::Vec4(point, 1);
  return projected / projected.w;
}

}  // namespace Testing
