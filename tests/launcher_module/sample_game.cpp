/*
 * Builds a loadable module whose game entry logs one line at the start, by which the launcher's
 * test knows it from its own entry.
 */
#include "core/modules/game_entry.h"
#include "host/code/module_entry.h"
#include "host/system/console.h"

namespace Sample {

/// The launcher's test has a class of this name too.
class __attribute__((visibility("hidden"))) Entry final : public Tessaroc::Framework::IGameEntry {
  void StartGame() override { Host::Console::Log("the module's entry"); }
  void Update() override {}
  void LateUpdate() override {}
  void FixedUpdate() override {}
  void QuitGame() override {}
  void OnApplicationFocus(bool) override {}
  void OnApplicationPause(bool) override {}
};

// Registered under the interface, which is how the launcher can ask for an entry.
static void Describe(Host::CodeModule& module) { module.AddType<Entry, Tessaroc::Framework::IGameEntry>(); }

}  // namespace Sample

TESSAROC_CODE_MODULE("SampleGame", Sample::Describe)
