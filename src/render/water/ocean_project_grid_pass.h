#pragma once

#include "host/gfx/camera.h"

namespace Tessaroc::Rendering {

class RenderGraph;

/// Publishes how a unit grid is cast onto the water plane so that it covers the water in a camera's view.
namespace OceanProjectGridPass {

struct Ocean {
  float level = 0;
  float waveMaxHeight = 0;  ///< Above and below the level.
  float fit = 0;            ///< From the waves to the projector.
};

struct Projection {
  Host::Mat4 interpolation;  ///< Its rows are the homogeneous places of the corners (0, 0), (1, 0), (1, 1) and (0, 1).
  Host::Mat4 projectorVP;    ///< From the world to the grid.
};

Projection UpdateProjection(const Host::Camera& camera, const Ocean& ocean);

void Add(RenderGraph& graph, const Host::Camera& camera, bool enabled, const Ocean& ocean);

}  // namespace OceanProjectGridPass
}  // namespace Tessaroc::Rendering
