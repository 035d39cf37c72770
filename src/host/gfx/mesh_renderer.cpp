/*
 * Gives a renderer its default layer mask, its field names and, on request, a private copy of its
 * material.
 */
#include "host/gfx/mesh_renderer.h"

#include "host/gfx/render_settings.h"
#include "host/scene/fields.h"

namespace Host {

MeshRenderer::MeshRenderer() : renderingLayerMask(Graphics::Settings().defaultRenderingLayerMask) {}

Material& MeshRenderer::OwnMaterial() {
  // Assigning another material makes the next call copy that one. The earlier copy is then
  // destroyed, and references to it end.
  if (!m_ownMaterial || material.Get() != m_ownMaterial.get()) {
    m_ownMaterial = material->Copy();
    material = m_ownMaterial.get();
  }
  return *m_ownMaterial;
}

void MeshRenderer::Describe(Fields& fields) {
  fields("mesh", mesh)("material", material)("properties", properties)("renderingLayerMask", renderingLayerMask);
  fields("sortingOrder", sortingOrder)("castShadows", castShadows)("isStatic", isStatic);
}

}  // namespace Host
