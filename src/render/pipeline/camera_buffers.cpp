/*
 * Chooses pixel formats that the device can render to and creates the colour, depth and normal
 * textures of a camera in the render graph. The shorter overloads fill in one sample or a format
 * and forward to the longest one, which builds the description. The functions that take an
 * existing handle compare its description with the request and create a texture when it does not
 * fit. No state is kept here: textures belong to the graph that is passed in, and formats are
 * worked out anew on each call.
 */
#include "render/pipeline/camera_buffers.h"

#include "render/graph/render_graph.h"

namespace Tessaroc::Rendering {

using enum Host::PixelFormat;
using Verified = VerifiedGraphicsFormat;

namespace {

// The part that colour and depth buffers share. It sets neither a colour format nor depth bits, so
// the caller has to add one of them before creating the texture.
TextureDesc BufferDescOf(std::string_view name, int width, int height, int msaaSamples, bool clear) {
  TextureDesc desc(width, height);
  desc.name = name;
  desc.msaaSamples = msaaSamples;
  desc.bindTextureMS = msaaSamples > 1;
  desc.clearBuffer = clear;
  desc.wrapMode = Host::WrapMode::Clamp;
  desc.fastMemoryDesc = {true, FastMemoryDesc::kSpillTop, 1};
  return desc;
}

// Leaves the format out. The depth path compares its bits separately, and the colour path accepts
// a buffer of another format.
bool HasSize(const TextureDesc& desc, int width, int height, int msaaSamples) {
  return desc.width == width && desc.height == height && desc.msaaSamples == msaaSamples;
}

}  // namespace

// Takes the choice for normals first, so a change to NormalFormat also changes the HDR colour
// buffers. Its first candidate, B10G11R11, has no alpha channel, hence the separate HDRAFormat.
Verified CameraBuffers::HDRFormat() { return NormalFormat().value_or(Verified::Default(DefaultFormat::HDR)); }

// Both candidates carry alpha. Half floats come first, as they take 8 bytes a pixel against 16 for
// full floats.
Verified CameraBuffers::HDRAFormat() {
  return Verified::Compatible(R16G16B16A16_SFloat,
                              Verified::Compatible(R32G32B32A32_SFloat, Verified::Default(DefaultFormat::HDR)));
}

Verified CameraBuffers::LDRFormat() { return Verified::Default(DefaultFormat::LDR); }

// The outer format is preferred and the inner one is its fallback. Empty when the device can
// render to neither, so callers must supply a last resort. The packed format has no sign bit and
// cannot hold negative components.
Verified::Optional CameraBuffers::NormalFormat() {
  return Verified::TryVerify(B10G11R11_UFloatPack32, Verified::TryVerify(R16G16B16A16_SFloat));
}

// Colour formats for storing depth as a value, in order of falling precision. It ends at the LDR
// default, so the caller gets a format in any case, if perhaps one with just 8 bits.
Verified CameraBuffers::DepthFormatRelax() {
  return Verified::Compatible(R32_SFloat,
                              Verified::Compatible(R16_SFloat, Verified::Compatible(R8_UNorm, LDRFormat())));
}

// Has no fallback: an empty result tells the caller that full precision is not to be had.
Verified::Optional CameraBuffers::DepthFormatHighPrecision() { return Verified::TryVerify(R32_SFloat); }

bool CameraBuffers::IsFormatRenderValid(Host::PixelFormat format) { return Verified::TryVerify(format).has_value(); }

// Alpha matters for HDR alone: with hdr false, withAlpha makes no difference.
Verified CameraBuffers::GetColorBufferFormat(bool hdr, bool withAlpha) {
  return !hdr ? LDRFormat() : withAlpha ? HDRAFormat() : HDRFormat();
}

TextureHandle CameraBuffers::CreateColorBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                               Verified format, int msaaSamples, bool clear, Host::Color clearColor) {
  TextureDesc desc = BufferDescOf(name, width, height, msaaSamples, clear);
  desc.colorFormat = format;
  desc.clearColor = clearColor;
  return graph.CreateTexture(desc);
}

TextureHandle CameraBuffers::CreateColorBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                               Verified format, bool clear, Host::Color clearColor) {
  return CreateColorBuffer(name, graph, width, height, format, 1, clear, clearColor);
}

TextureHandle CameraBuffers::CreateColorBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                               bool clear, Host::Color clearColor, bool hdr, bool withAlpha) {
  return CreateColorBuffer(name, graph, width, height, GetColorBufferFormat(hdr, withAlpha), clear, clearColor);
}

CameraBuffers::ColorBuffer CameraBuffers::CreateOrCopyColorBuffer(TextureHandle colorBuffer, std::string_view name,
                                                                  RenderGraph& graph, int width, int height,
                                                                  Verified format, int msaaSamples, bool /*clear*/,
                                                                  Host::Color /*clearColor*/) {
  const bool exists = colorBuffer.IsValid();
  // The handle is tested first, so a description is asked for only when there is a texture behind
  // it.
  if (exists && HasSize(graph.GetTextureDesc(colorBuffer), width, height, msaaSamples)) return {colorBuffer, true};
  // With no earlier buffer there is nothing to copy, so holdsPrevious is true. If a 1280 by 720
  // buffer comes in and 1920 by 1080 is asked for, it is false and the caller has to bring the
  // image over.
  return {CreateColorBuffer(name, graph, width, height, format, msaaSamples, false, Host::Color(0)), !exists};
}

CameraBuffers::ColorBuffer CameraBuffers::CreateOrCopyColorBuffer(TextureHandle colorBuffer,
                                                                  const Host::Material* /*blitMat*/,
                                                                  std::string_view name, RenderGraph& graph, int width,
                                                                  int height, Verified format, int msaaSamples,
                                                                  bool clear, Host::Color clearColor) {
  return CreateOrCopyColorBuffer(colorBuffer, name, graph, width, height, format, msaaSamples, clear, clearColor);
}

// Returns the texture alone. A caller that must know whether a copy is due needs a form that
// returns a ColorBuffer.
TextureHandle CameraBuffers::CreateOrCopyColorBuffer(TextureHandle colorBuffer, const Host::Material* blitMat,
                                                     std::string_view name, RenderGraph& graph, int width, int height,
                                                     Verified format, bool clear, Host::Color clearColor) {
  return CreateOrCopyColorBuffer(colorBuffer, blitMat, name, graph, width, height, format, 1, clear, clearColor)
      .texture;
}

TextureHandle CameraBuffers::CreateDepthBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                               int depthBufferBits, int msaaSamples, bool clear) {
  TextureDesc desc = BufferDescOf(name, width, height, msaaSamples, clear);
  desc.depthBufferBits = depthBufferBits;
  return graph.CreateTexture(desc);
}

TextureHandle CameraBuffers::CreateDepthBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                               int depthBufferBits, bool clear) {
  return CreateDepthBuffer(name, graph, width, height, depthBufferBits, 1, clear);
}

TextureHandle CameraBuffers::CreateOrReuseDepthBuffer(TextureHandle depthBuffer, std::string_view name,
                                                      RenderGraph& graph, int width, int height, int depthBufferBits,
                                                      int msaaSamples, bool clear) {
  if (depthBuffer.IsValid()) {
    const TextureDesc desc = graph.GetTextureDesc(depthBuffer);
    // A reused buffer comes back as it is: `clear` affects a new one alone.
    if (HasSize(desc, width, height, msaaSamples) && desc.depthBufferBits == depthBufferBits) return depthBuffer;
  }
  return CreateDepthBuffer(name, graph, width, height, depthBufferBits, msaaSamples, clear);
}

TextureHandle CameraBuffers::CreateOrReuseDepthBuffer(TextureHandle depthBuffer, std::string_view name,
                                                      RenderGraph& graph, int width, int height, int depthBufferBits,
                                                      bool clear) {
  return CreateOrReuseDepthBuffer(depthBuffer, name, graph, width, height, depthBufferBits, 1, clear);
}

TextureHandle CameraBuffers::CreateNormalBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                                int msaaSamples, bool clear) {
  // If neither float format can be rendered to, normals go into 8 bits a channel, which hold 0 to
  // 1. Signed components must then be encoded by whoever writes them.
  return CreateColorBuffer(name, graph, width, height, NormalFormat().value_or(Verified::R8G8B8A8_UNorm), msaaSamples,
                           clear, Host::Color(0));
}

TextureHandle CameraBuffers::CreateNormalBuffer(std::string_view name, RenderGraph& graph, int width, int height,
                                                bool clear) {
  return CreateNormalBuffer(name, graph, width, height, 1, clear);
}

}  // namespace Tessaroc::Rendering
