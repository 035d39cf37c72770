#pragma once

#include <string_view>

#include "host/gfx/command_buffer.h"

namespace Host {
class RenderContext;
}

namespace Tessaroc::Rendering {

/// What these point at must last until the execution is disposed.
struct RenderGraphParameters {
  std::string_view executionName;
  int64_t executeInstanceId = 0;
  int currentFrameIndex = 0;
  bool rendererListCulling = false;  ///< Passes whose renderer lists are all empty are culled.
  Host::RenderContext* scriptableRenderContext = nullptr;
  /// The caller executes what is left in it afterwards, also after a failure, and submits.
  Host::CommandBuffer* commandBuffer = nullptr;
  bool invalidContextForTesting = false;    ///< Nothing is submitted, and exceptions are passed on.
  const Host::Material* rgClear = nullptr;  ///< Clears where a command cannot.
  const Host::Material* rgDepthResolve = nullptr;
  bool combineRenderPass = false;  ///< Consecutive passes with the same attachments bind them once.
  bool nativeRenderPass = false;
  bool hardwareResolveDepth = false;
};

}  // namespace Tessaroc::Rendering
