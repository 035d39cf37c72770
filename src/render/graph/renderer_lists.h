#pragma once

#include <string>
#include <vector>

#include "host/gfx/render_context.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

/// The renderer lists of one execution. For the graph only. A handle that is not one of them throws ArgumentError.
class RendererLists {
 public:
  enum class OtherType { Unknown, Skybox, Shadow, Gizmos, WireOverlay };

  /// What the context draws by itself.
  struct Other {
    OtherType type = OtherType::Unknown;
    Host::Ref<const Host::Camera> camera;
    Host::ShadowDrawSettings shadows;
  };

  RendererListHandle Add(const Host::RendererListDesc& desc);
  RendererListHandle Add(Other other);
  void Clear();

  /// Only a plain list can be empty. Asking creates it.
  bool IsEmpty(RendererListHandle list, Host::RenderContext& context);
  void Draw(RendererListHandle list, Host::CommandBuffer& cmd, Host::RenderContext& context);
  /// Its kind and number, and how many renderers it holds once it has been created.
  std::string Describe(RendererListHandle list) const;

 private:
  struct Plain {
    Host::RendererListDesc desc;
    const Host::RendererList* created = nullptr;
  };

  void Check(RendererListHandle list) const;
  const Host::RendererList& Created(RendererListHandle list, Host::RenderContext& context);

  std::vector<Plain> m_plain;
  std::vector<Other> m_others;
};

}  // namespace Tessaroc::Rendering
