#pragma once

#include "host/gfx/material.h"
#include "render/graph/handles.h"

namespace Host {
class VolumeStack;
}

namespace Tessaroc::Rendering {

class RenderGraph;

/// Bakes all of a camera's grading and tonemapping into a colour cube, laid out as a strip of squares.
namespace ColorGradingLutPass {

inline constexpr int lutSize = 32;

TextureHandle Add(RenderGraph& graph, Host::VolumeStack& stack, const Host::Material* material);

}  // namespace ColorGradingLutPass
}  // namespace Tessaroc::Rendering
