/*
 * Draws a source texture with one shared material and one shared property block. A blit first
 * writes the source and its placement into the block, then draws with it. The block is not emptied
 * afterwards, so DrawTriangle and DrawQuad can pass the same values to a material of the caller.
 */
#include "render/pipeline/blitter.h"

namespace Tessaroc::Rendering::Blitter {
namespace {

struct State {
  std::unique_ptr<Host::Material> blit;
  Host::PropertyBlock propertyBlock;
};

const Host::Material* Prepare(Host::TextureView source, Host::Vec4 scaleBiasTex, Host::Vec4 scaleBiasRT, int mipLevel) {
  State& state = Global<State>();
  // The shader sees this texture as _SourceTex, the string behind the constant.
  state.propertyBlock.SetTexture(BlitShaderIDs::_BlitTexture, source);
  state.propertyBlock.SetVector(BlitShaderIDs::_BlitScaleBias, scaleBiasTex);
  state.propertyBlock.SetVector(BlitShaderIDs::_BlitScaleBiasRt, scaleBiasRT);
  state.propertyBlock.SetFloat(BlitShaderIDs::_BlitMipLevel, static_cast<float>(mipLevel));
  // Null before Initialize and after Cleanup.
  return state.blit.get();
}

}  // namespace

void Initialize(const Host::Ref<Host::Shader>& blitPS) {
  Global<State>().blit = Host::Material::TryCreate(blitPS, "of the blitter");
}

void Cleanup() { Global<State>().blit.reset(); }

void BlitTexture(Host::CommandBuffer& cmd, Host::TextureView source, Host::Vec4 scaleBiasTex, Host::Vec4 scaleBiasRT,
                 int mipLevelTex) {
  // Prepare runs as an argument, so the block is filled before the draw reads it. Pass 0 belongs
  // to the triangle, pass 1 to the quad.
  DrawTriangle(cmd, Prepare(source, scaleBiasTex, scaleBiasRT, mipLevelTex), 0);
}

void BlitQuad(Host::CommandBuffer& cmd, Host::TextureView source, Host::Vec4 scaleBiasTex, Host::Vec4 scaleBiasRT,
              int mipLevelTex) {
  DrawQuad(cmd, Prepare(source, scaleBiasTex, scaleBiasRT, mipLevelTex), 1);
}

void DrawTriangle(Host::CommandBuffer& cmd, const Host::Material* material, int shaderPass) {
  cmd.DrawTriangle(material, shaderPass, &Global<State>().propertyBlock);
}

void DrawQuad(Host::CommandBuffer& cmd, const Host::Material* material, int shaderPass) {
  cmd.DrawProcedural(Host::Mat4(1), material, shaderPass, Host::Topology::Quads, 4, 1, &Global<State>().propertyBlock);
}

}  // namespace Tessaroc::Rendering::Blitter
