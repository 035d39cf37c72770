/*
 * Runs the parts of a section-based pass: a collection takes each section through its three steps,
 * and the sections clear, draw renderers or draw the sky. Clears are recorded in a command buffer
 * while renderers and sky go straight to the render context, so those sections flush the buffer
 * first to keep the order.
 */
#include "render/passes/sections.h"

#include "host/gfx/render_settings.h"
#include "render/passes/predefined_render_settings.h"

namespace Tessaroc::Rendering {

void RGClearSection::OnPreRender(const SectionContext& context) {
  using enum Host::CameraClear;
  const Host::CameraClear clear = context.camera.clear;
  const Host::Color background = Host::Graphics::SrgbToActiveSpace(context.camera.background);
  // Without a texture list the targets are cleared directly: Depth clears depth and stencil,
  // Nothing clears nothing, SolidColor and Skybox clear all.
  if (!context.textures) {
    const Host::ClearFlags depthOrAll = clear == Depth ? Host::kClearDepthStencil : Host::kClearAll;
    return context.cmd.ClearTargets(clear == Nothing ? Host::kClearNone : depthOrAll, background);
  }
  // With a list, this section acts only if the pass asks for the previous colour.
  if (!std::ranges::count(*context.textures, "_LastCameraColorBuffer", &PassRequiredTexture::globalName)) return;
  if (clear == SolidColor) {
    context.cmd.ClearTargets(Host::kClearAll, background);
  } else if (clear != Skybox) {
    context.cmd.SetGlobal("_BlitScaleBias", Host::Vec4(1, 1, 0, 0));
    // Pass 1 serves Depth and pass 0 Nothing; for Skybox nothing is drawn.
    context.cmd.DrawTriangle(m_clearMat.Get(), clear == Depth ? 1 : 0);
  }
}

void RGRenderersSection::OnRender(const SectionContext& context) {
  // Recorded state and clears must take effect before draws that bypass the buffer.
  context.renderContext.ExecuteAndClear(context.cmd);
  context.renderContext.DrawRenderers({&context.cullingResult, passNames, renderQueueRange, sortingCriteria,
                                       rendererConfiguration, layerMask, renderingLayerMask, stateBlock,
                                       overrideMaterial, overrideMaterialPassIndex});
}

MaterialErrorSection::MaterialErrorSection(const Host::Ref<Host::Material>& errorMat, Host::QueueRange queues) {
  passNames = PredefinedRenderSettings::LegacyShaderIds;
  overrideMaterial = errorMat;
  overrideMaterialPassIndex = 0;
  renderQueueRange = queues;
}

void RGSkySection::OnRender(const SectionContext& context) {
  // Else a clear that is still in the buffer would run after the sky, and wipe it.
  context.renderContext.ExecuteAndClear(context.cmd);
  context.renderContext.DrawSky(context.camera);
}

void RGSectionCollection::AddSection(std::shared_ptr<IRGSection> section) {
  if (!section) throw ArgumentNullError("section");
  m_sections.push_back(std::move(section));
}

void RGSectionCollection::OnRender(const SectionContext& context) {
  // By index, since a section may add another.
  for (size_t i = 0; i < m_sections.size(); ++i) {
    // Refers to the section itself, not to its slot, since adding one may move the slots. The size
    // is read anew each round, so a section added meanwhile runs too.
    IRGSection& section = *m_sections[i];
    section.OnPreRender(context);
    section.OnRender(context);
    section.OnPostRender(context);
  }
}

// With a false condition the section is dropped, even a null one; with a true one, null throws.
SectionBasedPass& SectionBasedPass::AddSectionIf(bool condition, std::shared_ptr<IRGSection> section) {
  if (condition) sectionCollection.AddSection(std::move(section));
  return *this;
}

}  // namespace Tessaroc::Rendering
