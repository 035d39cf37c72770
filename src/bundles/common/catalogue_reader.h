#pragma once

#include "bundles/common/res_manifest.h"
#include "core/logging/logger.h"
#include "resources/http_request.h"
#include "resources/update_res_map.h"

namespace Tessaroc::AssetBundleManager::Runtime {

/// The start-up of either loader: reads each manifest, the stored copy at once and then the built-in one, the map of
/// updated resources and then the catalogue, the updated copy if there is one. Its owner calls Update once a frame, and
/// hears from it only there.
class CatalogueReader {
 public:
  enum class Phase { ResManifest, DataManifest, FileList };

  struct Client {
    ILogger* log;
    std::string_view builtInLine;  ///< Logged before the path of the built-in catalogue.
    /// Throws to refuse the catalogue.
    Delegate<void(const std::shared_ptr<const ResManifest>&)> take;
    // Exactly one of these runs. Either may destroy or restart the reader.
    Action done;
    Delegate<void(ResourceLoadInitError)> failed;
  };

  /// Abandons any reading in progress.
  void Start(Client client);
  void Update() { m_request.Update(); }
  Phase CurrentPhase() const { return m_phase; }

 private:
  using Answer = std::optional<Bytes>;

  void ReadManifests(Phase phase);
  void OnReadBuiltinManifest(const Answer& bytes);
  void ReadFileList();
  void OnReadFileList(const Answer& bytes);
  std::string ManifestName() const;

  /// False once it has logged that `read` threw.
  bool Attempt(const Action& read);
  void Fail();

  HttpRequest m_request;
  Client m_client{};
  Phase m_phase = Phase::ResManifest;
  bool m_localBroken = false;  ///< The stored copy of the current phase's manifest did not parse.
  AppUpdaterLib::Runtime::InstalledManifests m_manifests;
};

}  // namespace Tessaroc::AssetBundleManager::Runtime
