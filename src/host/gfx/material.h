#pragma once

#include "host/gfx/shader.h"

namespace Host {

struct MaterialData : Resource {
  Ref<Shader> shader;
  PropertyBlock properties;
  KeywordSet keywords;
  std::optional<int> queue;
};

/// A shader with values for it. A draw sees the material as it is when its command buffer is executed.
/// A file gives the fields of MaterialData.
class Material final : public DataAsset {
 public:
  Material() = default;
  explicit Material(const Ref<Shader>& shader);

  /// For a shader that a data asset should name: without one it logs an error and gives nothing.
  static std::unique_ptr<Material> TryCreate(const Ref<Shader>& shader, std::string_view purpose);

  std::unique_ptr<Material> Copy() const;

  const MaterialData& Data() const { return *m_data; }
  const Ref<Shader>& GetShader() const { return m_data->shader; }
  PropertyBlock& Properties() { return m_data->properties; }
  KeywordSet& Keywords() { return m_data->keywords; }

  /// The shader's unless it was set.
  int Queue() const;
  void SetQueue(int queue) { m_data->queue = queue; }

  /// Whether the shader declares it.
  bool HasProperty(PropertyId id) const;

  /// The material's own value, else the shader's default.
  std::optional<ShaderValue> Find(PropertyId id) const;
  // Zero or empty without a value.
  float GetFloat(PropertyId id) const;
  Vec4 GetVector(PropertyId id) const;
  Ref<Texture> GetTexture(PropertyId id) const;

  void Describe(Fields& fields) override;

 private:
  Owned<MaterialData> m_data;
};

}  // namespace Host
