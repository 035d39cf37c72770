#include "render/graph/renderer_lists.h"

#include <array>

#include "base/format.h"

namespace Tessaroc::Rendering {

RendererListHandle RendererLists::Add(const Host::RendererListDesc& desc) {
  m_plain.push_back({desc});
  return {RendererListHandleType::Renderers, static_cast<int>(m_plain.size()) - 1};
}

RendererListHandle RendererLists::Add(Other other) {
  m_others.push_back(std::move(other));
  return {RendererListHandleType::Other, static_cast<int>(m_others.size()) - 1};
}

void RendererLists::Clear() {
  m_plain.clear();
  m_others.clear();
}

void RendererLists::Check(RendererListHandle list) const {
  if (list.type != RendererListHandleType::Renderers && list.type != RendererListHandleType::Other) {
    throw ArgumentError("Invalid RendererListHandle: RendererListHandleType is not recognized.");
  }
  const auto count = list.type == RendererListHandleType::Other ? std::ssize(m_others) : std::ssize(m_plain);
  if (!list.IsValid() || list.handle >= count)
    throw ArgumentError("Invalid RendererListHandle: there is no such list.");
}

const Host::RendererList& RendererLists::Created(RendererListHandle list, Host::RenderContext& context) {
  Plain& plain = m_plain[list.handle];
  if (!plain.created) plain.created = &context.CreateRendererList(plain.desc);
  return *plain.created;
}

bool RendererLists::IsEmpty(RendererListHandle list, Host::RenderContext& context) {
  Check(list);
  return list.type == RendererListHandleType::Renderers && Created(list, context).IsEmpty();
}

void RendererLists::Draw(RendererListHandle list, Host::CommandBuffer& cmd, Host::RenderContext& context) {
  Check(list);
  if (list.type == RendererListHandleType::Renderers) return cmd.DrawRendererList(Created(list, context));

  context.ExecuteAndClear(cmd);
  const Other& other = m_others[list.handle];
  if (other.type == OtherType::Skybox) context.DrawSky(*other.camera);
  if (other.type == OtherType::Shadow) context.DrawShadows(other.shadows);
}

std::string RendererLists::Describe(RendererListHandle list) const {
  Check(list);
  if (list.type == RendererListHandleType::Other) {
    constexpr std::array<std::string_view, 5> kNames{"Unknown", "Skybox", "Shadow", "Gizmos", "WireOverlay"};
    return Format("{0} {1}", kNames.at(static_cast<size_t>(m_others[list.handle].type)), list.handle);
  }
  const Host::RendererList* created = m_plain[list.handle].created;
  return created ? Format("Renderers {0}: {1} renderers", list.handle, created->Items().size())
                 : Format("Renderers {0}", list.handle);
}

}  // namespace Tessaroc::Rendering
