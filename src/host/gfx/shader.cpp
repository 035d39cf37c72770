/*
 * Reads shader assets, keeps a list of the loaded ones and looks up shaders and passes by name.
 * The constructor enters a shader in the list before its fields are read, so Find can match it
 * only once it has its name. OnValidate then derives the tag ids that renderer lists compare.
 */
#include "host/gfx/shader.h"

#include "base/format.h"
#include "host/gfx/device.h"
#include "host/scene/built_in_resources.h"
#include "host/scene/fields.h"

namespace Host {
namespace {

struct LoadedShaders {
  std::vector<Ref<Shader>> all;
};

}  // namespace

RasterState RasterOverride::AppliedTo(RasterState state) const {
  // An override of Off or false counts as set and replaces the pass's value. The outputs always
  // come from the pass. The values must stand in the order in which RasterState declares its
  // fields.
  return {blend.value_or(state.blend), depthTest.value_or(state.depthTest), depthWrite.value_or(state.depthWrite),
          cull.value_or(state.cull), state.outputs};
}

void ShaderBinding::Read(const Tessaroc::DataNode& node, const FieldLinks& links) {
  if (node.IsText()) {
    // The short form sets just the name and leaves the keyword conditions and the filter as they
    // were.
    name = node.Text();
  } else {
    Fields()("name", name)("anyOf", anyOf)("noneOf", noneOf)("filter", filter).Read(node, links);
  }
}

void ShaderPass::Describe(Fields& fields) {
  fields("name", name)("tag", tag)("lod", lod)("source", source)("defines", defines)("reads", reads)("writes", writes);
  fields("blend", state.blend)("depthTest", state.depthTest)("depthWrite", state.depthWrite)("cull", state.cull);
  fields("outputs", state.outputs);
}

Ref<Shader> Shader::Find(const std::string& name) {
  for (const Ref<Shader>& shader : Tessaroc::Global<LoadedShaders>().all) {
    // Entries may be null, since only the constructor sweeps out those of destroyed shaders. When
    // two shaders share a name, the one constructed first is found.
    if (shader && shader->Data().name == name) return shader;
  }
  return BuiltInResources::Load<Shader>("Shaders/" + name);
}

Shader::Shader() {
  std::vector<Ref<Shader>>& loaded = Tessaroc::Global<LoadedShaders>().all;
  std::erase_if(loaded, [](const Ref<Shader>& shader) { return !shader; });
  loaded.push_back(this);
}

int Shader::FindPass(std::string_view name) const {
  const auto found = std::ranges::find(m_data->passes, name, &ShaderPass::name);
  if (found == m_data->passes.end()) {
    throw Tessaroc::KeyNotFoundError(Tessaroc::Format("the shader \"{0}\" has no pass \"{1}\"", m_data->name, name));
  }
  return static_cast<int>(found - m_data->passes.begin());
}

void Shader::Describe(Fields& fields) {
  ShaderData& data = *m_data;
  fields("name", data.name)("queue", data.queue)("pipeline", data.pipeline)("keywords", data.keywords);
  fields("includes", data.includes)("passes", data.passes)("properties", data.properties);
}

void Shader::OnValidate() {
  if (m_data->name.empty()) throw Tessaroc::ArgumentError("a shader needs a name");
  // Describe does not cover tagId, so a changed tag has no effect on renderer lists until this has
  // run.
  for (ShaderPass& pass : m_data->passes) pass.tagId = pass.tag;
}

void ShaderVariants::Variant::Describe(Fields& fields) { fields("shader", shader)("keywords", keywords); }

void ShaderVariants::Describe(Fields& fields) { fields("variants", m_variants); }

void ShaderVariants::WarmUp() const {
  Device& device = Graphics::CurrentDevice();
  for (const Variant& variant : m_variants) {
    // Variants whose shader is missing are passed over. The device needs the prepared shader
    // before it can warm up a keyword set.
    if (variant.shader) device.WarmUp(device.Prepare(variant.shader->Data()), variant.keywords);
  }
}

}  // namespace Host
