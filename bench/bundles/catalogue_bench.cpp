/*
 * Measures how both bundle loaders cope with large catalogues: start-up is set against a plain
 * JSON parse of a catalogue of the same size, and an idle frame with 10,000 bundles against one
 * with 10.
 */
#include <nlohmann/json.hpp>

#include "bundles/legacy/ab_mgr_handle.h"
#include "bundles/loader/asset_bundle_manager.h"
#include "support/bundle_files.h"
#include "support/compare.h"
#include "support/test_app.h"

namespace {

using namespace Tessaroc::AssetBundleManager::Runtime;
using namespace Testing;
using Tessaroc::Format;

/// The catalogue alone. Every bundle but the first two has two dependencies.
Files Catalogue(int bundles) {
  const auto name = [](int i) { return Format("characters/model{0}", i); };
  std::vector<BundleSpec> specs;
  for (int i = 0; i < bundles; ++i) {
    specs.push_back({name(i)});
    // Bundle 7 depends on 0 and 3, and bundle 2 on 0 and 1. Bundle 1 is left out because both
    // formulas would give it bundle 0.
    if (i > 1) specs.back().dependencies = {name(0), name(i / 2)};
  }
  return BundleFiles(specs);
}

void StartUp(TestApp& app, bool legacy) {
  // The callback holds a reference to this local, so the function must not return before the
  // callback has run. Stepping the app is what lets the start-up proceed.
  bool ready = false;
  if (legacy) Host::SceneObject::Create("Legacy")->AddComponent<ABMgr>();
  (legacy ? ABMgr::Init : AssetBundleManager::Initialize)([&] { ready = true; }, {});
  while (!ready) app.Step();
}

Bench::Body StartUpOf(bool legacy) {
  return [legacy](benchmark::State& state) {
    TestApp app;
    Release{1, Catalogue(10'000)}.Install(app.PackageFolder(), {});
    for (auto _ : state) {
      StartUp(app, legacy);
      // Each pass needs an app that has not started its loader yet. The restart is inside the
      // timed loop and counts towards the result.
      app.Restart();
    }
  };
}

void ParseJson(benchmark::State& state) {
  const std::string text = Catalogue(10'000).at("file_list.x");
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}

Bench::Body IdleFrame(int bundles) {
  return [bundles](benchmark::State& state) {
    TestApp app;
    Release{1, Catalogue(bundles)}.Install(app.PackageFolder(), {});
    // Both loaders are started before timing, so a frame carries the idle cost of the two
    // together.
    for (const bool legacy : {false, true}) StartUp(app, legacy);
    for (auto _ : state) app.Step();
  };
}

const bool kLoader = Bench::Compare("loader: start with 10,000 bundles against the JSON", StartUpOf(false), &ParseJson);
const bool kLegacy = Bench::Compare("legacy: start with 10,000 bundles against the JSON", StartUpOf(true), &ParseJson);
const bool kIdle = Bench::Compare("both: idle frame, 10,000 bundles against 10", IdleFrame(10'000), IdleFrame(10));

}  // namespace
