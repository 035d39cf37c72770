#pragma once

#include "render/graph/descriptions.h"
#include "render/graph/handles.h"

namespace Host {
class Material;
}  // namespace Host

namespace Tessaroc::Rendering {

class RenderGraph;

/// The formats and buffers that every renderer draws a camera into. Renderers reach them through KeshRenderPipeline.
/// Each buffer is clamped, and bound multisampled when it has several samples.
class CameraBuffers {
 public:
  struct ColorBuffer {
    TextureHandle texture;
    bool holdsPrevious;  ///< False when it replaces a buffer, whose image has yet to be copied in.
  };

  // The best that the current device can render to.
  static VerifiedGraphicsFormat HDRFormat();
  static VerifiedGraphicsFormat HDRAFormat();
  static VerifiedGraphicsFormat LDRFormat();
  static VerifiedGraphicsFormat::Optional NormalFormat();
  static VerifiedGraphicsFormat DepthFormatRelax();
  static VerifiedGraphicsFormat::Optional DepthFormatHighPrecision();
  static bool IsFormatRenderValid(Host::PixelFormat format);
  static VerifiedGraphicsFormat GetColorBufferFormat(bool hdr, bool withAlpha);

  static TextureHandle CreateColorBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                         VerifiedGraphicsFormat format, int msaaSamples, bool clear,
                                         Host::Color clearColor);
  static TextureHandle CreateColorBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                         VerifiedGraphicsFormat format, bool clear, Host::Color clearColor);
  static TextureHandle CreateColorBuffer(std::string_view name, RenderGraph& graph, int width, int height, bool clear,
                                         Host::Color clearColor, bool hdr, bool withAlpha);

  /// `colorBuffer` when it has this size and sample count, whatever its format; else a new buffer that is not cleared,
  /// whatever `clear` says. The material of the other forms is not used either.
  static ColorBuffer CreateOrCopyColorBuffer(TextureHandle colorBuffer, std::string_view name, RenderGraph& graph,
                                             int width, int height, VerifiedGraphicsFormat format, int msaaSamples = 1,
                                             bool clear = false, Host::Color clearColor = {});
  static ColorBuffer CreateOrCopyColorBuffer(TextureHandle colorBuffer, const Host::Material* blitMat,
                                             std::string_view name, RenderGraph& graph, int width, int height,
                                             VerifiedGraphicsFormat format, int msaaSamples, bool clear,
                                             Host::Color clearColor);
  static TextureHandle CreateOrCopyColorBuffer(TextureHandle colorBuffer, const Host::Material* blitMat,
                                               std::string_view name, RenderGraph& graph, int width, int height,
                                               VerifiedGraphicsFormat format, bool clear, Host::Color clearColor);

  static TextureHandle CreateDepthBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                         int depthBufferBits, int msaaSamples, bool clear);
  static TextureHandle CreateDepthBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                         int depthBufferBits, bool clear);

  // `depthBuffer` when it matches in every respect, else a new one.
  static TextureHandle CreateOrReuseDepthBuffer(TextureHandle depthBuffer, std::string_view name, RenderGraph& graph,
                                                int width, int height, int depthBufferBits, int msaaSamples,
                                                bool clear);
  static TextureHandle CreateOrReuseDepthBuffer(TextureHandle depthBuffer, std::string_view name, RenderGraph& graph,
                                                int width, int height, int depthBufferBits, bool clear);

  static TextureHandle CreateNormalBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                          int msaaSamples, bool clear);
  static TextureHandle CreateNormalBuffer(std::string_view name, RenderGraph& graph, int width, int height, bool clear);

  /// A final camera whose target texture has depth alone.
  static bool IsOffscreenDepthOnly(TextureHandle colorCameraTarget, TextureHandle depthCameraTarget, bool isFinal) {
    return isFinal && !colorCameraTarget.IsValid() && depthCameraTarget.IsValid();
  }
};

}  // namespace Tessaroc::Rendering
