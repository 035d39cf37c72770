/*
 * Turns the catalogue's JSON into bundle entries in a single walk. Parse opens an entry for each
 * element of "Tables", and ReadMember fills the entry opened last with the values below that
 * element.
 */
#include "bundles/common/res_manifest.h"

#include "base/errors.h"
#include "base/file.h"
#include "base/format.h"
#include "resources/json_walk.h"

namespace Tessaroc::AssetBundleManager::Runtime {
namespace {

using AppUpdaterLib::Runtime::JsonValue;
using Kind = JsonValue::Kind;

void ReadMember(ABTableItem& entry, const JsonValue& value) {
  const std::string& member = value.path[2];
  if (member == "Name") {
    entry.Name = value.Text();
    // The name becomes the path of the bundle's file.
    if (!StaysInsideFolder(entry.Name))
      throw FormatError(Format("the bundle name \"{0}\" leaves its folder", entry.Name));
  } else if (member == "Dependencies" && value.path.size() > 3) {
    // A path of more than three parts is an element inside the list, as in Tables, entry,
    // Dependencies, element.
    entry.Dependencies.emplace_back(value.Text());
  } else if (member == "Dependencies" && value.kind != Kind::Null) {
    // Null passes and leaves the entry without dependencies.
    value.Expect(Kind::Array);
  }
}

}  // namespace

ResManifest ResManifest::Parse(std::string_view json) {
  ResManifest catalogue;
  bool hasTables = false;
  AppUpdaterLib::Runtime::WalkJson(json, [&](const JsonValue& value) {
    if (value.path.empty() || value.path[0] != "Tables") return;
    hasTables = true;
    if (value.path.size() == 1) return value.Expect(Kind::Array);
    // back() relies on the walk reporting an element before its members.
    if (value.path.size() > 2) return ReadMember(catalogue.Tables.back(), value);
    value.Expect(Kind::Object);
    catalogue.Tables.emplace_back();
  });
  // An empty "Tables" array passes, since the array itself sets the flag.
  if (!hasTables) throw FormatError("the catalogue has no \"Tables\"");
  return catalogue;
}

}  // namespace Tessaroc::AssetBundleManager::Runtime
