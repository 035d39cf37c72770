#pragma once

#include "host/gfx/listed.h"
#include "host/gfx/material.h"
#include "host/gfx/mesh.h"

namespace Host {

/// Draws a mesh at its object's place.
class MeshRenderer final : public Listed<MeshRenderer> {
 public:
  MeshRenderer();

  Ref<Mesh> mesh;
  Ref<Material> material;
  PropertyBlock properties;  ///< Take precedence over the material's.
  uint32_t renderingLayerMask;
  int16_t sortingOrder = 0;
  bool castShadows = true;
  bool isStatic = false;  ///< A static shadow caster.

  /// Replaces the material by a copy that belongs to this renderer, once. Throws when there is no material.
  Material& OwnMaterial();

  void Describe(Fields& fields) override;

 private:
  std::unique_ptr<Material> m_ownMaterial;
};

}  // namespace Host
