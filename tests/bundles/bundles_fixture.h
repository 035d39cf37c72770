#pragma once

#include "bundles/legacy/ab_mgr_handle.h"
#include "bundles/loader/asset_bundle_manager.h"
#include "support/bundle_files.h"
#include "support/recorded_log.h"
#include "support/test_app.h"

namespace Testing {

namespace Bundles = Tessaroc::AssetBundleManager::Runtime;
using Loader = Bundles::AssetBundleManager;
using Legacy = Bundles::ABMgrHandle;

/// The text of a file asset; "none" for anything else.
inline std::string TextOf(const Bundles::AssetRef& asset) {
  const auto file = asset.As<Host::FileAsset>();
  return file ? std::string(file->Text()) : "none";
}

/// Starts one of the two, and gives "ready" or what it reported instead.
inline std::string StartUp(TestApp& app, bool legacy) {
  const auto reports = std::make_shared<std::string>();
  if (legacy) Host::SceneObject::Create("Legacy")->AddComponent<Bundles::ABMgr>();
  (legacy ? Legacy::Init : Loader::Initialize)([=] { *reports += "ready"; },
                                               [=](auto error) { *reports += Tessaroc::ToText(error); });
  EXPECT_EQ(*reports, "");
  app.StepFrames(30);
  return *reports;
}

class BundlesTest : public testing::Test {
 protected:
  static constexpr const char* kTown = R"({"objects": [{"name": "Fountain"}]})";

  /// Each bundle with assets also gets "<name>.id", by which IsOpen knows it.
  void Install(std::vector<BundleSpec> bundles) {
    for (BundleSpec& bundle : bundles) {
      if (!bundle.assets.empty()) bundle.assets[bundle.name + ".id"] = bundle.name;
    }
    app.Restart();
    app.ClearEntries();
    LogToConsole();
    Release{1, BundleFiles(bundles)}.Install(app.PackageFolder(), {});
  }

  static bool IsOpen(const std::string& name) { return static_cast<bool>(Host::Bundle::LoadFromAny(name + ".id")); }
  std::string BuiltIn(const std::string& name) const { return app.PackageFolder() + "/Assets/BuiltIn/" + name; }

  Bundles::ObjectCallBack Note() {
    return [this](const Bundles::AssetRef& asset) { heard.push_back(TextOf(asset)); };
  }

  std::vector<std::string> heard;
  TestApp app;
};

}  // namespace Testing
