#pragma once

#include "support/faulty_server.h"
#include "support/nginx.h"
#include "support/updater_rig.h"

namespace Testing {

inline Release Revision1() {
  return {
      1, {{"ui/a.x", "a1"}, {"ui/same.x", "same"}, {"cfg.json", "c1"}}, {{"items.bytes", "i1"}, {"npc.bytes", "n"}}};
}

inline Release Revision2() {
  Release release = Revision1();
  release.revision = 2;
  release.resources["ui/a.x"] = "a2";
  release.resources["cfg.json"] = "c2";
  release.resources["new one.x"] = "new";
  release.tables["items.bytes"] = "i2";
  return release;
}

inline Release Revision3() {
  Release release = Revision2();
  release.revision = 3;
  release.resources["ui/a.x"] = "a3";
  return release;
}

/// The package holds revision 1 and the servers revision 2. The CDN is a faulty server, the object storage nginx.
class UpdaterTest : public testing::Test {
 protected:
  using Fault = FaultyServer::Fault;
  using Hint = UpdaterRig::Hint;
  using Manager = UpdaterRig::Manager;

  UpdaterTest() {
    rig.Install(Revision1());
    rig.Offer(Revision2());
  }
  // The CDN's threads may be waiting on the host's clock, which goes with the rig's application.
  ~UpdaterTest() override { cdn.Stop(); }

  static std::string Resource(std::string_view name, std::string_view content) {
    return "/" + RemoteName("resource", name, content);
  }

  /// Starts again as a new installation of revision 1, with revision 2 on offer.
  void Reinstall() {
    rig.app.Restart();
    std::filesystem::remove_all(rig.Stored(""));
    rig.Install(Revision1());
    rig.Offer(Revision2());
  }

  /// Waits until the CDN has been asked for the content of `path` so often.
  bool AwaitGets(const std::string& path, int count = 1) {
    return rig.StepUntil(
        [&] { return std::ranges::count(cdn.Requests(path), "GET", &FaultyServer::Request::method) >= count; });
  }

  Nginx oss;
  FaultyServer cdn{oss.Root()};
  UpdaterRig rig{oss.Root(), {cdn.Url(), oss.Url()}};
};

/// The same with each downloader: true is the segmented one.
class BothModesTest : public UpdaterTest, public testing::WithParamInterface<bool> {
 protected:
  BothModesTest() { rig.segmented = GetParam(); }
};

}  // namespace Testing
