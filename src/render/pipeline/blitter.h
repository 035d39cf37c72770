#pragma once

#include "host/gfx/command_buffer.h"

/// Draws a texture into whatever target a command buffer has bound. For the game, while the pipeline exists.
namespace Tessaroc::Rendering::Blitter {

namespace BlitShaderIDs {
inline constexpr Host::PropertyId _BlitTexture = "_SourceTex";
inline constexpr Host::PropertyId _BlitCubeTexture = "_BlitCubeTexture";
inline constexpr Host::PropertyId _BlitScaleBias = "_BlitScaleBias";
inline constexpr Host::PropertyId _BlitScaleBiasRt = "_BlitScaleBiasRt";
inline constexpr Host::PropertyId _BlitMipLevel = "_BlitMipLevel";
inline constexpr Host::PropertyId _BlitTextureSize = "_BlitTextureSize";
inline constexpr Host::PropertyId _BlitPaddingSize = "_BlitPaddingSize";
inline constexpr Host::PropertyId _InputDepth = "_InputDepthTexture";
}  // namespace BlitShaderIDs

// For the pipeline.
void Initialize(const Host::Ref<Host::Shader>& blitPS);
void Cleanup();

// Each scale and bias holds the scale in x and y. The first draws a triangle over the target, the second a placed quad.
void BlitTexture(Host::CommandBuffer& cmd, Host::TextureView source, Host::Vec4 scaleBiasTex, Host::Vec4 scaleBiasRT,
                 int mipLevelTex);
void BlitQuad(Host::CommandBuffer& cmd, Host::TextureView source, Host::Vec4 scaleBiasTex, Host::Vec4 scaleBiasRT,
              int mipLevelTex);

// With the values of the last blit.
void DrawTriangle(Host::CommandBuffer& cmd, const Host::Material* material, int shaderPass);
void DrawQuad(Host::CommandBuffer& cmd, const Host::Material* material, int shaderPass);

}  // namespace Tessaroc::Rendering::Blitter
