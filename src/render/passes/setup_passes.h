#pragma once

#include <span>
#include <string>

#include "host/gfx/camera.h"

// The passes that only set global shader state.
namespace Tessaroc::Rendering {

class RenderGraph;
class SetupCommandBuffer;

namespace CameraPropertiesSetupPass {

/// Publishes the camera as it is when the pass runs, and the time. The scaled size is the one that it renders at.
void Add(RenderGraph& graph, const Host::Camera& camera, bool isBaseCamera, float cameraWidth, float cameraHeight,
         float scaledCameraWidth, float scaledCameraHeight, bool isTargetBackbuffer);

}  // namespace CameraPropertiesSetupPass

namespace ShaderTimeValuesSetupPass {

void Add(RenderGraph& graph);
void Setup(SetupCommandBuffer& cmd);

}  // namespace ShaderTimeValuesSetupPass

namespace ShaderKeywordsResetPass {

/// The keywords must last until the graph has run. Without any, nothing is recorded.
void Add(RenderGraph& graph, std::span<const std::string> keywords);

}  // namespace ShaderKeywordsResetPass
}  // namespace Tessaroc::Rendering
