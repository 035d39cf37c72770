#pragma once

#include "host/gfx/render_context.h"
#include "render/passes/pass_required_texture.h"

// Steps from which the game can put a pass of its own together. They draw into whatever target is bound.
namespace Tessaroc::Rendering {

struct SectionContext {
  Host::RenderContext& renderContext;
  Host::CommandBuffer& cmd;
  const Host::Camera& camera;
  const Host::CullingResults& cullingResult;
  std::optional<std::span<const PassRequiredTexture>> textures;
};

class IRGSection {
 public:
  virtual ~IRGSection() = default;

  virtual void OnPreRender(const SectionContext&) {}
  virtual void OnRender(const SectionContext&) {}
  virtual void OnPostRender(const SectionContext&) {}
};

/// Without a list of textures it clears as the camera asks. With "_LastCameraColorBuffer" among them it carries that
/// image over for a camera that keeps the colour. With any other list it does nothing.
class RGClearSection final : public IRGSection {
 public:
  /// Pass 0 copies the colour; pass 1 also clears the depth.
  explicit RGClearSection(const Host::Material* clearMat) : m_clearMat(clearMat) {}

  void OnPreRender(const SectionContext& context) override;

 private:
  Host::Ref<const Host::Material> m_clearMat;
};

class RGRenderersSection : public IRGSection {
 public:
  uint32_t sortingCriteria = 0;
  uint32_t rendererConfiguration = 0;
  Host::QueueRange renderQueueRange{0, 0};
  Host::RasterOverride stateBlock;
  Host::Ref<Host::Material> overrideMaterial;
  bool excludeObjectMotionVectors = false;  ///< Stored only: the host has no motion vectors.
  uint32_t layerMask = UINT32_MAX;
  uint32_t renderingLayerMask = UINT32_MAX;
  int overrideMaterialPassIndex = -1;
  Host::PassTags passNames{};

  void OnRender(const SectionContext& context) override;
};

/// Draws what has a legacy pass with the error material.
class MaterialErrorSection final : public RGRenderersSection {
 public:
  MaterialErrorSection(const Host::Ref<Host::Material>& errorMat, Host::QueueRange queues);
};

class RGSkySection final : public IRGSection {
 public:
  void OnRender(const SectionContext& context) override;
};

class RGSectionCollection {
 public:
  void AddSection(std::shared_ptr<IRGSection> section);
  /// Runs all three steps of one section before the next.
  void OnRender(const SectionContext& context);

 private:
  std::vector<std::shared_ptr<IRGSection>> m_sections;
};

class SectionBasedPass {
 public:
  explicit SectionBasedPass(std::string name) : m_passName(std::move(name)) {}

  RGSectionCollection sectionCollection;

  const std::string& PassName() const { return m_passName; }
  SectionBasedPass& AddSection(std::shared_ptr<IRGSection> section) { return AddSectionIf(true, std::move(section)); }
  SectionBasedPass& AddSectionIf(bool condition, std::shared_ptr<IRGSection> section);

 private:
  std::string m_passName;
};

}  // namespace Tessaroc::Rendering
