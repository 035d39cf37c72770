/*
 * Records commands into the host's command buffer where more than one forwarded call is needed.
 * Submit hands what was recorded to the render context and empties the buffer, which keeps it
 * ahead of work the context then does itself.
 */
#include "render/graph/command_buffers.h"

#include "host/gfx/render_settings.h"
#include "render/graph/renderer_lists.h"

namespace Tessaroc::Rendering {

void SetupCommandBuffer::SetupCameraProperties(const Host::Camera& camera) {
  Submit();
  if (m_context) m_context->SetupCamera(camera);
}

void SetupCommandBuffer::SetGlobalColor(Id id, Host::Color value) {
  SetGlobalVector(id, Host::Graphics::SrgbToActiveSpace(value));
}

void SetupCommandBuffer::Submit() {
  if (m_context) m_context->ExecuteAndClear(m_cmd);
}

void GraphicsCommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Host::Color background, float depth) {
  const int flags = (clearDepth ? Host::kClearDepthStencil : 0) | (clearColor ? Host::kClearColor : 0);
  m_cmd.ClearTargets(static_cast<Host::ClearFlags>(flags), background, depth);
}

void GraphicsCommandBuffer::DrawRendererList(RendererListHandle list) { m_lists.Draw(list, m_cmd, m_context); }

void ComputeCommandBuffer::SetComputeTextureParam(Id id, Host::TextureView texture, std::optional<int> mipLevel,
                                                  Host::Surface surface) {
  // The view is a copy, so the caller's keeps its mip. Without a mipLevel the view's own mip is
  // bound.
  if (mipLevel) texture.mip = static_cast<int16_t>(*mipLevel);
  Set(id, texture.WithSurface(surface));
}

}  // namespace Tessaroc::Rendering
