/*
 * Builds the generated part of docs/types.md from the registered types and the example package's
 * shaders, then compares it with the page as it stands. Section makes one object of each
 * registered type and asks it for its field forms, which Row turns into table lines. ShaderSection
 * reads the shader assets from disk instead. The types must be registered before a Section is
 * built, since it lists what the registry holds.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "art/register_types.h"
#include "base/file.h"
#include "base/text.h"
#include "boot/register_types.h"
#include "host/gfx/volume.h"
#include "host/scene/component.h"
#include "host/scene/fields.h"
#include "support/folders.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using Tessaroc::Format;

// Text up to and including this line is written by hand and kept. What follows must match the
// generated text exactly, blank lines too.
constexpr std::string_view kMarker = "<!-- The rest is written from the types' own Describe. -->\n";

// A bare | would end the table cell, so a|b becomes a\|b.
std::string Cell(std::string_view text) { return Tessaroc::ReplaceAll(text, "|", "\\|"); }

// A type T that allows A and B gives "T: `A`, `B`" in the second column. A field with no initial
// value leaves the last column blank, unless it is required.
std::string Row(const Host::FieldForm& form) {
  std::string takes = Cell(form.type);
  if (!form.allowed.empty()) takes += ": `" + Tessaroc::Join(form.allowed, "`, `") + "`";
  const std::string initial = form.initial.empty() ? "" : Format("`{0}`", Cell(form.initial));
  return Format("| `{0}` | {1} | {2} |\n", form.name, takes, form.required ? "none: it must be given" : initial);
}

template <class Base>
std::vector<Host::FieldForm> FormsOf(Base& made) {
  // Volume components list their own forms, while other types are asked through Fields.
  if constexpr (std::same_as<Base, Host::VolumeComponent>) {
    return made.Forms();
  } else {
    return Host::Fields::Of(made).Forms();
  }
}

template <class Base>
std::string Section(std::string_view title) {
  std::string section = Format("\n## {0}\n", title);
  for (const std::string& name : Tessaroc::TypeRegistry::Names<Base>()) {
    const std::unique_ptr<Base> made = Tessaroc::TypeRegistry::Create<Base>(name);
    const std::vector<Host::FieldForm> forms = FormsOf(*made);
    section += Format("\n### {0}\n\n", name);
    if (forms.empty()) {
      section += "No fields.\n";
      continue;
    }
    section += "| Field | Takes | Default |\n|---|---|---|\n";
    for (const Host::FieldForm& form : forms) section += Row(form);
  }
  return section;
}

/// The package's shaders by their address, each with the properties that it declares and their values.
std::string ShaderSection() {
  const std::filesystem::path resources = SourcePath("examples/game/package/Assets/Resources");
  // Directory iteration has no set order. The map sorts by address, so the page comes out the same
  // on every machine.
  std::map<std::string, std::string> shaders;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(resources / "Shaders")) {
    if (entry.path().extension() != ".asset") continue;
    const nlohmann::json asset = nlohmann::json::parse(Tessaroc::ReadTextFile(entry.path()));
    const nlohmann::json properties = asset["fields"].value("properties", nlohmann::json::object());
    if (asset["type"] != "Host.Shader" || properties.empty()) continue;
    std::string table = "| Property | Default |\n|---|---|\n";
    for (const auto& [name, value] : properties.items()) table += Format("| `{0}` | `{1}` |\n", name, value.dump());
    // The address is relative to Resources and has no extension: Shaders/A/B.asset becomes
    // Shaders/A/B.
    const std::filesystem::path address = entry.path().lexically_relative(resources).replace_extension();
    shaders.emplace(address.string(), table);
  }
  std::string section = "\n## Shader properties\n";
  for (const auto& [address, table] : shaders) section += Format("\n### {0}\n\n{1}", address, table);
  return section;
}

/// The page lists every type that the player knows, with what its Describe says of each field. When the types change,
/// the test leaves the page that they give beside the build, to be put in place of the old one.
TEST(TypesPage, SaysWhatTheTypesDescribe) {
  TestApp app;
  Boot::RegisterTypes();
  Art::RegisterTypes();
  const std::string expected = Section<Host::Component>("Components") + Section<Host::DataAsset>("Data assets") +
                               Section<Host::VolumeComponent>("Volume components") + ShaderSection();

  const std::string page = Tessaroc::ReadTextFile(SourcePath("docs/types.md"));
  const size_t marker = page.find(kMarker);
  ASSERT_NE(marker, std::string::npos) << "docs/types.md has no line " << kMarker;
  const std::string written = page.substr(marker + kMarker.size());
  if (written != expected) {
    WriteFile(BuildPath("types.md"), page.substr(0, marker + kMarker.size()) + expected);
    FAIL() << "docs/types.md differs from what the types describe; " << BuildPath("types.md")
           << " is the page they give";
  }
}

}  // namespace
}  // namespace Testing
