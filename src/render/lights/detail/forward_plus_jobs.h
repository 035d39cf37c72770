#pragma once

#include "host/gfx/camera.h"
#include "render/lights/forward_plus_pass_data.h"

namespace Tessaroc::Rendering::Detail {

/// Copies its inputs and starts the jobs that fill the tables; the buffers are left to the caller. The lights are the
/// spot and point lights.
ForwardPlusPassData ScheduleForwardPlusJobs(const Host::Camera& camera, glm::ivec2 screenSize,
                                            std::span<const VisibleLightInfo> lights,
                                            std::span<const Host::Vec4> decalBoundingSpheres,
                                            std::span<const Host::Vec3> decalBoundingSizes);

}  // namespace Tessaroc::Rendering::Detail
