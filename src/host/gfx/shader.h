#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/gfx/property_block.h"

namespace Host {

/// Alpha is source over destination, and Premultiplied the same for a source that is multiplied by its alpha already.
BOOST_DEFINE_ENUM_CLASS(BlendMode, Off, Alpha, Premultiplied, Add, Multiply)
/// Less means nearer, whichever way the device's depth runs.
BOOST_DEFINE_ENUM_CLASS(DepthTest, Always, Less, LessEqual, Equal, GreaterEqual, Greater)
/// Seen from its front, a triangle runs clockwise.
BOOST_DEFINE_ENUM_CLASS(CullMode, Off, Back, Front)

struct RasterState {
  BlendMode blend = BlendMode::Off;
  DepthTest depthTest = DepthTest::LessEqual;
  bool depthWrite = true;
  CullMode cull = CullMode::Back;
  uint8_t outputs = 0xFF;  ///< One bit for each colour attachment that is written.
};

/// Replaces parts of a pass's RasterState.
struct RasterOverride {
  std::optional<BlendMode> blend;
  std::optional<DepthTest> depthTest;
  std::optional<bool> depthWrite;
  std::optional<CullMode> cull;

  RasterState AppliedTo(RasterState state) const;
};

/// A texture or buffer that a pass uses: its name, or {"name", "anyOf", "noneOf", "filter"}.
struct ShaderBinding {
  std::string name;
  KeywordSet anyOf;
  KeywordSet noneOf;
  std::optional<FilterMode> filter;  ///< A sampler of the pass's own, which clamps, in place of the texture's.

  void Read(const Tessaroc::DataNode& node, const FieldLinks& links);
  static std::string_view FileForm() { return "text, or {name, anyOf, noneOf, filter}"; }
};

/// A pass of a shader that draws, or a kernel of one that computes. A slot that is not in use has no source.
struct ShaderPass {
  std::string name;
  std::string tag;  ///< What renderer lists pick it by.
  int lod = 0;      ///< Renderer lists pass over it when this exceeds RenderSettings::maximumShaderLod.
  RasterState state;
  Ref<FileAsset> source;
  std::vector<std::string> defines;
  std::vector<ShaderBinding> reads;
  std::vector<ShaderBinding> writes;  ///< Of a kernel.
  PassTag tagId;

  void Describe(Fields& fields);
};

struct ShaderData : Resource {
  int queue = 2000;
  std::string pipeline;                  ///< When set, renderer lists draw it under that pipeline alone.
  std::vector<std::string> keywords;     ///< Those that choose a variant.
  std::vector<Ref<FileAsset>> includes;  ///< Put before each pass's source.
  std::vector<ShaderPass> passes;
  PropertyBlock properties;    ///< The defaults of its materials; for kernels, their parameters.
  KeywordSet enabledKeywords;  ///< Of its kernels.
};

/// A data asset with the fields of ShaderData. Pass indices bind, so unused slots stay.
class Shader final : public DataAsset {
 public:
  /// The loaded shader whose "name" field this is, else the built-in resource "Shaders/<name>", else nothing.
  static Ref<Shader> Find(const std::string& name);

  Shader();

  const ShaderData& Data() const { return *m_data; }

  /// The index of the pass or kernel. Throws KeyNotFoundError when there is none.
  int FindPass(std::string_view name) const;

  void Describe(Fields& fields) override;
  void OnValidate() override;

 private:
  Owned<ShaderData> m_data;
};

/// Variants to compile ahead of their first draw: {"variants": [{"shader", "keywords"}, ...]}.
class ShaderVariants final : public DataAsset {
 public:
  void WarmUp() const;
  void Describe(Fields& fields) override;

 private:
  struct Variant {
    Ref<Shader> shader;
    KeywordSet keywords;
    void Describe(Fields& fields);
  };

  std::vector<Variant> m_variants;
};

}  // namespace Host
