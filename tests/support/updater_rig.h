#pragma once

#include <thread>

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "host/system/clock.h"
#include "host/system/frame_time.h"
#include "resources/update_res_map.h"
#include "support/recorded_log.h"
#include "support/resource_release.h"
#include "support/test_app.h"
#include "updater/app_updater_manager.h"
#include "updater/register_types.h"

// All inline, for the programs that link the updater.
namespace Testing {

namespace Updater = Tessaroc::AppUpdaterLib::Runtime;

/// A version service that gives the answer it is told to.
class ScriptedRequester final : public Updater::IAppUpdaterRequester {
 public:
  void Update() override {
    if (!silent) std::exchange(pending, nullptr)(answer);
  }
  void ReqGetVersion(const Updater::WendrilConfig::Server&, const std::string& appVersion, const std::string& wendrilId,
                     const std::string& channel, Updater::FileServerType fromTo, Callback callback) override {
    asked.push_back(Tessaroc::Format("{0} {1} {2} {3}", appVersion, wendrilId, channel, fromTo));
    pending = std::move(callback);
  }

  std::optional<Updater::GetVersionResponseInfo> answer;
  bool silent = false;
  std::vector<std::string> asked;
  Callback pending;
};

/// An application that runs the updater against servers of one web root.
class UpdaterRig {
 public:
  using Hint = Updater::AppUpdaterHintName;
  using Manager = Updater::AppUpdaterManager;

  UpdaterRig(std::string webRoot, Release::Servers urls) : root(std::move(webRoot)), servers(std::move(urls)) {}

  void Install(const Release& release) { release.Install(app.PackageFolder(), servers); }

  /// Publishes the release, and has the version service name it.
  void Offer(const Release& release) {
    const Release::Versions versions = release.Publish(root, servers);
    const std::string resources = "/version_list/res_android.json#" + versions.resources;
    const std::string tables = "/version_list/res_data.json#" + versions.tables;
    requester->answer.emplace().update_detail = {.DataManifestCDNAddress = servers.cdnUrl + tables,
                                                 .DataManifestOSSAddress = servers.ossUrl + tables,
                                                 .DataVersion = versions.tables,
                                                 .ResManifestCDNAddress = servers.cdnUrl + resources,
                                                 .ResManifestOSSAddress = servers.ossUrl + resources,
                                                 .ResVersionNum = std::to_string(release.revision),
                                                 .ResVersion = versions.resources};
  }
  Updater::ResUpdateDetail& Detail() { return *requester->answer->update_detail; }

  /// Starts the application anew. The run begins with its first frame.
  void Boot() {
    app.Restart();
    app.ClearEntries();
    outcomes.clear();
    if (logged) LogToConsole();
    // The loader's stall timer stands still, so that a busy machine cannot trip it.
    Host::FrameTime::SetScale(0);
    Host::Console::AddListener(Host::Console::Source::AnyThread, {this, &UpdaterRig::NoticeRetry});
    Tessaroc::AppUpdaterLib::RegisterTypes();
    for (const Hint hint : hints) Manager::AppUpdaterHint(hint, 1);
    Manager::AppUpdaterHint(Hint::VMS_MANIFEST_FORMAT, !servers.flatManifests);
    Init();
  }

  void Init() {
    Manager::Init();
    Manager::AppUpdaterSetDownloadMode(segmented);
    Manager::AppUpdaterSetAppUpdaterRequester(requester);
    Manager::AppUpdaterSetErrorCallback([this](auto code, const auto&) { Record(std::to_string(int(code))); });
    Manager::AppUpdaterSetServerMaintenanceCallback([this](const auto&) { Record("maintenance"); });
    Manager::AppUpdaterSetForceUpdateCallback([this](const auto&) { Record("force"); });
    Manager::AppUpdaterSetPerformCompletedCallback(
        [this](const auto& info) { Record(info.VersionUpdated ? "updated" : "current"); });
  }

  /// Runs frames, skipping the waits between retries. False when it gave up.
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      const double skipped = Host::Clock::ToSeconds(Host::Clock::Duration(m_skipTo) - Host::Clock::Monotonic());
      app.Step(std::max(skipped, 50e-6));
    }
    return true;
  }

  /// Waits for the run's end: "updated", "current", "maintenance", "force" or the error's number, and whatever else is
  /// reported in the frames after it.
  std::string Outcome() {
    if (!StepUntil([&] { return !outcomes.empty(); })) return "no end";
    app.StepFrames(5);
    return Tessaroc::Join(std::exchange(outcomes, {}), " ");
  }

  std::string Run() {
    Boot();
    return Outcome();
  }

  std::string Stored(std::string_view name) const { return app.PersistentFolder() + "/assets/" + std::string(name); }
  std::string BuiltIn(std::string_view name) const {
    return app.PackageFolder() + "/Assets/BuiltIn/" + std::string(name);
  }
  std::string StoredVersion() const { return Updater::AppVersionManager::LoadLocalAppInfo().value().version; }

  /// The files of `release` for which a loader would find other content, or none.
  std::vector<std::string> Stale(const Release& release) const {
    const std::string mapFile = Stored("update_res_map.x");
    const auto map =
        Updater::UpdateResMapParser::Parse(Tessaroc::FileExists(mapFile) ? Tessaroc::ReadTextFile(mapFile) : "{}");
    std::vector<std::string> stale;
    for (const Files* files : {&release.resources, &release.tables}) {
      for (const auto& [name, content] : *files) {
        const std::string local = map.GetResLocalFileName(name);
        const std::string path = local.empty() ? BuiltIn(name) : Stored(local);
        if (!Tessaroc::FileExists(path) || Tessaroc::ReadTextFile(path) != content) stale.push_back(name);
      }
    }
    return stale;
  }

  std::string root;
  Release::Servers servers;
  bool segmented = false;
  bool logged = true;
  std::vector<Hint> hints;
  std::shared_ptr<ScriptedRequester> requester = std::make_shared<ScriptedRequester>();
  std::vector<std::string> outcomes;

 private:
  void Record(std::string outcome) { outcomes.push_back(std::move(outcome)); }
  void NoticeRetry(const Host::Console::Entry& entry) {
    // Just past the wait of a download's retry, or of a segment's restart, as it stands on the clock now: waits that
    // began together end together, whatever number of files announce them.
    const bool retry = entry.text.ends_with("seconds .");
    if (!retry && !entry.text.starts_with("[WARN][MTHttpDownloadComponent] IoError")) return;
    const auto due = (Host::Clock::Monotonic() + Host::Clock::FromSeconds(retry ? 3.1 : 1.1)).count();
    for (auto seen = m_skipTo.load(); seen < due && !m_skipTo.compare_exchange_weak(seen, due);) {
    }
  }

  std::atomic<Host::Clock::Duration::rep> m_skipTo = 0;  ///< Where the clock goes with the next frame.

 public:
  TestApp app;  // Last, so that its threads end before anything that they report to.
};

}  // namespace Testing
