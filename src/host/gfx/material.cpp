/*
 * Joins a shader with a material's own values. Lookups try the material's properties first and
 * then the shader's defaults, and the typed getters turn a missing value into zero or null. Most
 * methods also work without a shader.
 */
#include "host/gfx/material.h"

#include "base/format.h"
#include "host/scene/fields.h"
#include "host/system/console.h"

namespace Host {

// The shader must not be null, since its name is read here; TryCreate checks that first.
Material::Material(const Ref<Shader>& shader) {
  m_data->shader = shader;
  SetName(shader->Data().name);
}

std::unique_ptr<Material> Material::TryCreate(const Ref<Shader>& shader, std::string_view purpose) {
  if (shader) return std::make_unique<Material>(shader);
  Console::Error(Tessaroc::Format("Cannot create the material {0}: its shader is missing", purpose));
  return nullptr;
}

// The copy gets its own MaterialData, so later changes to either do not show in the other. A new
// field of MaterialData has to be added here and in Describe.
std::unique_ptr<Material> Material::Copy() const {
  auto copy = std::make_unique<Material>();
  copy->SetName(Name());
  copy->m_data->shader = m_data->shader;
  copy->m_data->properties = m_data->properties;
  copy->m_data->keywords = m_data->keywords;
  // Copied as an optional: a copy without a queue of its own still follows the shader's.
  copy->m_data->queue = m_data->queue;
  return copy;
}

// 0 when there is neither a queue nor a shader.
int Material::Queue() const { return m_data->queue.value_or(GetShader() ? GetShader()->Data().queue : 0); }

bool Material::HasProperty(PropertyId id) const { return GetShader() && GetShader()->Data().properties.Find(id); }

std::optional<ShaderValue> Material::Find(PropertyId id) const {
  const std::optional<ShaderValue> own = m_data->properties.Find(id);
  return own || !GetShader() ? own : GetShader()->Data().properties.Find(id);
}

float Material::GetFloat(PropertyId id) const {
  const auto value = Find(id);
  return value ? value->AsFloat() : 0;
}

Vec4 Material::GetVector(PropertyId id) const {
  const auto value = Find(id);
  return value ? value->AsVector() : Vec4(0);
}

Ref<Texture> Material::GetTexture(PropertyId id) const {
  const auto value = Find(id);
  return value ? value->AsTexture().Source() : nullptr;
}

void Material::Describe(Fields& fields) {
  fields("shader", m_data->shader)("properties", m_data->properties)("keywords", m_data->keywords);
  fields("queue", m_data->queue);
}

}  // namespace Host
