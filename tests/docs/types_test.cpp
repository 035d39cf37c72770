#include <gmock/gmock.h>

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

constexpr std::string_view kMarker = "<!-- The rest is written from the types' own Describe. -->\n";

std::string Cell(std::string_view text) { return Tessaroc::ReplaceAll(text, "|", "\\|"); }

std::string Row(const Host::FieldForm& form) {
  std::string takes = Cell(form.type);
  if (!form.allowed.empty()) takes += ": `" + Tessaroc::Join(form.allowed, "`, `") + "`";
  return Format("| `{0}` | {1} | {2} |\n", form.name, takes,
                form.initial.empty() ? "" : Format("`{0}`", Cell(form.initial)));
}

template <class Base>
std::vector<Host::FieldForm> FormsOf(Base& made) {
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

/// The page lists every type that the player knows, with what its Describe says of each field. When the types change,
/// the test leaves the page that they give beside the build, to be put in place of the old one.
TEST(TypesPage, SaysWhatTheTypesDescribe) {
  TestApp app;
  Boot::RegisterTypes();
  Art::RegisterTypes();
  const std::string expected = Section<Host::Component>("Components") + Section<Host::DataAsset>("Data assets") +
                               Section<Host::VolumeComponent>("Volume components");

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
