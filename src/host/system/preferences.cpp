/*
 * Keeps typed values in one JSON object in memory, filled from preferences.json when the shared
 * Store is built. Getters and setters touch only that object, and Save writes it out if it was
 * changed since. The path comes from the package's persistent folder, so Package::Open must have
 * run before the first use.
 */
#include "host/system/preferences.h"

#include <nlohmann/json.hpp>

#include "base/file.h"
#include "base/global.h"
#include "host/system/console.h"
#include "host/system/package.h"

namespace Host::Preferences {
namespace {

using Json = nlohmann::json;

struct Store {
  Store() {
    if (!Tessaroc::FileExists(path)) return;
    Console::Guard([&] {
      // With exceptions turned off, a parse failure yields a discarded value, which is no object
      // either, so one check covers both broken JSON and a wrong top level.
      Json stored = Json::parse(Tessaroc::ReadTextFile(path), nullptr, false);
      if (!stored.is_object()) throw Tessaroc::FormatError(path + " is damaged; the preferences start empty");
      values = std::move(stored);
    });
  }

  const std::string path = Package::PersistentFolder() + "/preferences.json";
  Json values = Json::object();
  bool changed = false;
};

template <class T>
T Get(std::string_view key, T fallback, bool (Json::*hasType)() const noexcept) {
  const Json& values = Tessaroc::Global<Store>().values;
  const auto found = values.find(key);
  // The stored type must match: a 2 in the file is an integer, for which GetFloat gives its
  // fallback, whereas SetFloat leads to 2.0.
  return found != values.end() && ((*found).*hasType)() ? found->get<T>() : fallback;
}

void Set(std::string_view key, Json value) {
  Store& store = Tessaroc::Global<Store>();
  store.values[key] = std::move(value);
  store.changed = true;
}

}  // namespace

int GetInt(std::string_view key, int fallback) { return Get(key, fallback, &Json::is_number_integer); }
float GetFloat(std::string_view key, float fallback) { return Get(key, fallback, &Json::is_number_float); }
std::string GetText(std::string_view key, std::string_view fallback) {
  return Get(key, std::string(fallback), &Json::is_string);
}

void SetInt(std::string_view key, int value) { Set(key, value); }
void SetFloat(std::string_view key, float value) { Set(key, value); }
void SetText(std::string_view key, std::string_view value) { Set(key, value); }

void Remove(std::string_view key) {
  Store& store = Tessaroc::Global<Store>();
  // Or-ed in, so that removing an absent key does not forget an earlier change.
  store.changed |= store.values.erase(key) > 0;
}

void Save() {
  Store& store = Tessaroc::Global<Store>();
  if (!store.changed) return;
  Console::Guard([&] {
    // Invalid UTF-8 is replaced, because dump would otherwise throw and nothing would be saved.
    Tessaroc::ReplaceFile(store.path, store.values.dump(2, ' ', false, Json::error_handler_t::replace));
    // Reached only after the write succeeded, so a failed one is tried again at the next Save.
    store.changed = false;
  });
}

}  // namespace Host::Preferences
