#pragma once

#include <string>
#include <vector>

#include "host/gfx/render_context.h"
#include "render/graph/handles.h"
#include "render/graph/reused_list.h"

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
  /// A list that was built beforehand. It must stay until the execution's commands have run.
  RendererListHandle Add(const Host::RendererList& built);
  void Clear();

  /// Builds a plain list from its description, once; the other kinds are ready as they are. The graph calls this for
  /// the lists of the passes that remain after culling, before any pass runs.
  void Create(RendererListHandle list);
  /// Only a plain list can be empty.
  bool IsEmpty(RendererListHandle list) const;
  /// Without a context, the lists that the context draws by itself are left out.
  void Draw(RendererListHandle list, Host::CommandBuffer& cmd, Host::RenderContext* context) const;
  /// Its kind and number, and how many renderers it holds once it has been created.
  std::string Describe(RendererListHandle list) const;

 private:
  struct Plain {
    Host::RendererListDesc desc;
    int built = -1;  ///< In m_built.
  };

  void Check(RendererListHandle list) const;
  /// Throws InvalidOperationError for a plain list that no pass declared.
  const Host::RendererList& Built(RendererListHandle list) const;

  std::vector<Plain> m_plain;
  std::vector<const Host::RendererList*> m_legacy;
  std::vector<Other> m_others;
  // Kept past the execution, as a command buffer that was not submitted still points into them.
  ReusedList<Host::RendererList> m_built;
};

}  // namespace Tessaroc::Rendering
