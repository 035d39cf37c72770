/*
 * Translates a draw's output mask and raster state into GL calls, setting its switches explicitly
 * on or off so that a draw does not inherit them from the one before.
 */
#include "backends/gles/gl_state.h"

#include "backends/gles/gl_name.h"

namespace Host::Gles {

namespace {

void Switch(GLenum feature, bool on) { on ? glEnable(feature) : glDisable(feature); }

glm::ivec4 InPixels(const Rect& rect) {
  // GL rejects negative sizes, so they become 0: {0.4, 10.6, 99.7, -3} gives {0, 11, 100, 0}.
  return glm::round(Vec4(rect.x, rect.y, std::max(rect.width, 0.0f), std::max(rect.height, 0.0f)));
}

void ApplyBlend(BlendMode blend) {
  Switch(GL_BLEND, blend != BlendMode::Off);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
  if (blend == BlendMode::Alpha)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (blend == BlendMode::Premultiplied) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (blend == BlendMode::Add) glBlendFunc(GL_ONE, GL_ONE);
  if (blend == BlendMode::Multiply) glBlendFunc(GL_DST_COLOR, GL_ZERO);
}

}  // namespace

void SelectOutputs(int colorCount, uint8_t mask) {
  std::array<GLenum, kMaxColorTargets> buffers{};
  // OpenGL ES lets entry i name only attachment i or none. Three targets with the mask 0b101 give
  // attachment 0, none, attachment 2.
  for (int i = 0; i < colorCount; ++i) buffers[i] = mask >> i & 1 ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
  glDrawBuffers(std::max(colorCount, 1), buffers.data());
}

void ApplyRasterState(const DrawCall& call) {
  constexpr GLenum kTests[] = {GL_ALWAYS, GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GEQUAL, GL_GREATER};
  const RasterState& state = call.state;
  ApplyBlend(state.blend);

  // Stays on even for the test that always passes, because GL writes no depth while the test is
  // off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(kTests[static_cast<int>(state.depthTest)]);
  glDepthMask(state.depthWrite);
  Switch(GL_POLYGON_OFFSET_FILL, call.depthBias != 0 || call.slopeBias != 0);
  glPolygonOffset(call.slopeBias, call.depthBias);

  Switch(GL_CULL_FACE, state.cull != CullMode::Off);
  glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
  glFrontFace(GL_CW);

  const glm::ivec4 viewport = InPixels(call.viewport);
  const glm::ivec4 scissor = InPixels(call.scissor.value_or(Rect()));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  Switch(GL_SCISSOR_TEST, call.scissor.has_value());
  glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
}

}  // namespace Host::Gles
