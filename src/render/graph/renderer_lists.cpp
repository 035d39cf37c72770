/*
 * Stores the renderer lists of one execution and draws them by handle. A handle is a type, which
 * selects one of three stores, and an index into it. Lists given as descriptions are built by
 * Create, which has to come before IsEmpty or Draw; the other two kinds need no building. Clear
 * empties all the stores, after which old handles must not be used, as their indices may come to
 * name other lists.
 */
#include "render/graph/renderer_lists.h"

#include <array>

#include "base/format.h"

namespace Tessaroc::Rendering {

using Type = RendererListHandleType;

RendererListHandle RendererLists::Add(const Host::RendererListDesc& desc) {
  m_plain.push_back({desc});
  // The index of the element just added: the third list gets 2.
  return {Type::Renderers, static_cast<int>(m_plain.size()) - 1};
}

RendererListHandle RendererLists::Add(Other other) {
  m_others.push_back(std::move(other));
  return {Type::Other, static_cast<int>(m_others.size()) - 1};
}

RendererListHandle RendererLists::Add(const Host::RendererList& built) {
  // Only the address is kept, so the caller's list must outlive its use here.
  m_legacy.push_back(&built);
  return {Type::Legacy, static_cast<int>(m_legacy.size()) - 1};
}

void RendererLists::Clear() {
  m_plain.clear();
  m_legacy.clear();
  m_others.clear();
  m_built.Clear();
}

void RendererLists::Check(RendererListHandle list) const {
  std::ptrdiff_t count = 0;
  switch (list.type) {
    case Type::Renderers:
      count = std::ssize(m_plain);
      break;
    case Type::Legacy:
      count = std::ssize(m_legacy);
      break;
    case Type::Other:
      count = std::ssize(m_others);
      break;
    default:
      throw ArgumentError("Invalid RendererListHandle: RendererListHandleType is not recognized.");
  }
  // With two lists in the store, handles 0 and 1 pass and 2 throws.
  if (!list.IsValid() || list.handle >= count)
    throw ArgumentError("Invalid RendererListHandle: there is no such list.");
}

void RendererLists::Create(RendererListHandle list) {
  Check(list);
  // A list that several passes declare is built once; later calls find its index set and return.
  if (list.type != Type::Renderers || m_plain[list.handle].built >= 0) return;
  Plain& plain = m_plain[list.handle];
  if (!plain.desc.culling) throw ArgumentNullError("culling");
  // The size before Append is the index that the new element gets.
  plain.built = m_built.Size();
  m_built.Append().Build(plain.desc, plain.desc.culling->Renderers());
}

// Expects a checked handle that is not of type Other, which would be looked up in m_plain by
// mistake. The callers sort that type out first.
const Host::RendererList& RendererLists::Built(RendererListHandle list) const {
  if (list.type == Type::Legacy) return *m_legacy[list.handle];
  const int built = m_plain[list.handle].built;
  if (built < 0) {
    throw InvalidOperationError(
        Format("The renderer list {0} is used by a pass that did not declare it.", list.handle));
  }
  return m_built[built];
}

bool RendererLists::IsEmpty(RendererListHandle list) const {
  Check(list);
  // Only lists built here can count as empty. The other types give false without being looked at,
  // so they do not get a pass culled for emptiness.
  return list.type == Type::Renderers && Built(list).IsEmpty();
}

void RendererLists::Draw(RendererListHandle list, Host::CommandBuffer& cmd, Host::RenderContext* context) const {
  Check(list);
  if (list.type != Type::Other) return cmd.DrawRendererList(Built(list));
  if (!context) return;

  // The context draws these itself, outside cmd, so the commands recorded so far must be handed
  // over first to keep the order.
  context->ExecuteAndClear(cmd);
  const Other& other = m_others[list.handle];
  if (other.type == OtherType::Skybox) context->DrawSky(*other.camera);
  if (other.type == OtherType::Shadow) context->DrawShadows(other.shadows);
}

std::string RendererLists::Describe(RendererListHandle list) const {
  Check(list);
  if (list.type == Type::Other) {
    // Indexed by the enum's value, so the names must stay in its order; at() throws for a value
    // beyond them.
    constexpr std::array<std::string_view, 5> kNames{"Unknown", "Skybox", "Shadow", "Gizmos", "WireOverlay"};
    return Format("{0} {1}", kNames.at(static_cast<size_t>(m_others[list.handle].type)), list.handle);
  }
  if (list.type == Type::Legacy) return Format("Legacy {0}: {1} renderers", list.handle, Built(list).Items().size());
  const int built = m_plain[list.handle].built;
  // A list that was not built, as when its pass was culled earlier, is named without a count.
  return built >= 0 ? Format("Renderers {0}: {1} renderers", list.handle, m_built[built].Items().size())
                    : Format("Renderers {0}", list.handle);
}

}  // namespace Tessaroc::Rendering
