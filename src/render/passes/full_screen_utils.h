#pragma once

#include "host/gfx/command_buffer.h"

/// Binds targets and draws over the whole of them, outside the render graph. For the game. A source becomes the global
/// "_SourceTex", and a flip is published as "_ScaleBias".
namespace Tessaroc::Rendering::FullScreenUtils {

/// What is drawn.
struct Shading {
  const Host::Material* material = nullptr;
  const Host::PropertyBlock* properties = nullptr;
  int pass = 0;
};

using View = Host::TextureView;

void Blit(Host::CommandBuffer& cmd, View source, View destination, const Shading& shading);
void Blit(Host::CommandBuffer& cmd, View source, View destination, bool flip, const Shading& shading);
void Blit(Host::CommandBuffer& cmd, View source, View color, View depth, const Shading& shading);
void Blit(Host::CommandBuffer& cmd, View source, View color, View depth, bool flip, const Shading& shading);
void Blit(Host::CommandBuffer& cmd, View source, const Host::Targets& targets, const Shading& shading);

void DrawFullScreenQuad(Host::CommandBuffer& cmd, View colorBuffer, const Shading& shading);

}  // namespace Tessaroc::Rendering::FullScreenUtils
