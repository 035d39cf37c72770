#pragma once

#include "host/gfx/camera.h"
#include "host/gfx/material.h"
#include "render/graph/handles.h"

// Both reduce the image into a pyramid and blend its levels back up with gaussian weights. They return a new texture,
// or with `copyToInput` write into the colour buffer and return that.
namespace Tessaroc::Rendering {

class RenderGraph;
struct DepthOfField;
struct GaussianBlur;

namespace DepthOfFieldPass {

inline constexpr int MipLimit = 4;

/// The camera is not consulted.
TextureHandle Add(bool copyToInput, RenderGraph& graph, const Host::Camera& camera, const DepthOfField& dof,
                  const Host::Material* material, TextureHandle colorBuffer, TextureHandle depthBuffer);

/// Blends the level `index` onto the one above it with the weight given, and publishes `dofParams`.
void Upsample(RenderGraph& graph, TextureHandle mipsFrom, TextureHandle mipsTo, const Host::Material* material,
              Host::Vec4 dofParams, float weighti, int index);

/// Blends the top level of the pyramid with the sharp `input` by the depth, into `output`: with `copyToInput`, `output`
/// is the input itself. Returns the handle to use for `output`.
TextureHandle FinalCombine(RenderGraph& graph, bool copyToInput, TextureHandle input, TextureHandle depthBuffer,
                           TextureHandle mips0, TextureHandle output, const Host::Material* material);

}  // namespace DepthOfFieldPass

namespace GaussianBlurPass {

inline constexpr int MipLimit = 8;

/// The camera is not consulted.
TextureHandle Add(bool copyToInput, RenderGraph& graph, const Host::Camera& camera, const Host::Material* material,
                  const GaussianBlur& blur, TextureHandle colorBuffer);

/// Blends the level `index` onto the one above it with the weight given.
void Upsample(RenderGraph& graph, TextureHandle mipsFrom, TextureHandle mipsTo, const Host::Material* material,
              float weighti, int index);

/// Weighs the top level of the pyramid against the unblurred `input`, into `output`: with `copyToInput`, `output` is
/// the input itself, and its content is kept. Returns the handle to use for `output`.
TextureHandle FinalCombine(RenderGraph& graph, bool copyToInput, TextureHandle input, TextureHandle mips0,
                           TextureHandle output, const Host::Material* material, float standardDeviation);

}  // namespace GaussianBlurPass
}  // namespace Tessaroc::Rendering
