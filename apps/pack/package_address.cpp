/*
 * Finds the address that a package's own first scene gives its devices, and compares it with the
 * one to be published. settings.json names the scene, BootAddressIn searches it, and the outcome
 * has three forms: no Boot, a Boot with an empty address, or an address. Errors of the JSON
 * library leave as FormatError with the path of the file.
 */
#include "package_address.h"

#include <nlohmann/json.hpp>

#include "base/file.h"
#include "base/format.h"

namespace Pack {
namespace {

using Json = nlohmann::json;
using Tessaroc::Format;
using Tessaroc::FormatError;

constexpr std::string_view kBootType = "Boot.Boot";

Json ReadJson(const std::string& path) {
  try {
    return Json::parse(Tessaroc::ReadTextFile(path));
  } catch (const Json::exception& error) {
    throw FormatError(Format("{0}: {1}", path, error.what()));
  }
}

/// The Boot's address in a scene, searched object by object with a stack of its own, so that no nesting of the file
/// deepens the call stack. Nothing when no Boot is there, and an empty text for a Boot that names no address.
std::optional<std::string> BootAddressIn(const Json& scene) {
  static const Json kNone = Json::array();
  // A missing or wrongly typed member counts as an empty list. `kNone` is static because the
  // returned reference is used after the call.
  const auto member = [](const Json& object, const char* name) -> const Json& {
    const auto found = object.find(name);
    return found != object.end() && found->is_array() ? *found : kNone;
  };
  std::vector<const Json*> pending{&scene};
  while (!pending.empty()) {
    const Json& object = *pending.back();
    pending.pop_back();
    if (!object.is_object()) continue;
    for (const Json& component : member(object, "components")) {
      // value throws when `type` is there but is no string; WrongPackageAddress catches that and
      // names the scene.
      if (!component.is_object() || component.value("type", "") != kBootType) continue;
      const auto fields = component.find("fields");
      return fields != component.end() && fields->is_object() ? fields->value("_addressableURL", "") : "";
    }
    const Json& children = member(object, object.contains("objects") ? "objects" : "children");
    // Pushed last to first, so that the first child is popped first and the search keeps to the
    // order of the file: with two Boots, the earlier one counts.
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(&*child);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WrongPackageAddress(const std::string& package, const std::string& address) {
  const std::string settingsPath = package + "/settings.json";
  if (!Tessaroc::FileExists(settingsPath)) return std::nullopt;
  const Json settings = ReadJson(settingsPath);
  if (!settings.is_object() || !settings.contains("firstScene") || !settings["firstScene"].is_string())
    throw FormatError(settingsPath + ": firstScene: is missing");
  const std::string scenePath = Format("{0}/Assets/{1}", package, settings["firstScene"].get<std::string>());
  std::optional<std::string> own;
  try {
    own = BootAddressIn(ReadJson(scenePath));
  } catch (const Json::exception& error) {
    throw FormatError(Format("{0}: {1}", scenePath, error.what()));
  }
  // The texts must be the same to the letter: a different case or a slash at the end makes another
  // address.
  if (!own || *own == address) return std::nullopt;
  if (own->empty()) {
    return Format("the Boot of {0} gives its devices no _addressableURL, without which they do not start: give it {1}",
                  scenePath, address);
  }
  return Format(
      "{0} is not {1}, the _addressableURL that the Boot of {2} gives its devices, and a device takes up only a "
      "catalogue of its own address",
      address, *own, scenePath);
}

}  // namespace Pack
