/*
 * Records draws that cover a target straight into a command buffer. The Blit overloads publish the
 * source, bind the destination and draw one triangle; those with a flip set the scale and bias
 * first, then call the matching overload. Both values are global, so they outlive the call.
 */
#include "render/passes/full_screen_utils.h"

namespace Tessaroc::Rendering::FullScreenUtils {
namespace {

void SetFlip(Host::CommandBuffer& cmd, bool flip) {
  // With the scale in xy and the offset in zw, the flip maps v = 0.25 to 0.25 * -1 + 1 = 0.75.
  cmd.SetGlobal("_ScaleBias", flip ? Host::Vec4(1, -1, 0, 1) : Host::Vec4(1, 1, 0, 0));
}

void SetSource(Host::CommandBuffer& cmd, View source) { cmd.SetGlobalTexture("_SourceTex", source); }

void Draw(Host::CommandBuffer& cmd, const Shading& shading) {
  cmd.DrawTriangle(shading.material, shading.pass, shading.properties);
}

}  // namespace

// Leaves _ScaleBias as it was last set.
void Blit(Host::CommandBuffer& cmd, View source, View destination, const Shading& shading) {
  SetSource(cmd, source);
  cmd.SetTarget(destination);
  Draw(cmd, shading);
}

void Blit(Host::CommandBuffer& cmd, View source, View destination, bool flip, const Shading& shading) {
  SetFlip(cmd, flip);
  Blit(cmd, source, destination, shading);
}

void Blit(Host::CommandBuffer& cmd, View source, View color, View depth, const Shading& shading) {
  SetSource(cmd, source);
  cmd.SetTarget(color, depth);
  Draw(cmd, shading);
}

void Blit(Host::CommandBuffer& cmd, View source, View color, View depth, bool flip, const Shading& shading) {
  SetFlip(cmd, flip);
  Blit(cmd, source, color, depth, shading);
}

void Blit(Host::CommandBuffer& cmd, View source, const Host::Targets& targets, const Shading& shading) {
  SetSource(cmd, source);
  cmd.SetTargets(targets);
  Draw(cmd, shading);
}

// Publishes no source, and draws four vertices as a quad instead of the triangle.
void DrawFullScreenQuad(Host::CommandBuffer& cmd, View colorBuffer, const Shading& shading) {
  cmd.SetTarget(colorBuffer);
  cmd.DrawProcedural(Host::Mat4(1), shading.material, shading.pass, Host::Topology::Quads, 4, 1, shading.properties);
}

}  // namespace Tessaroc::Rendering::FullScreenUtils
