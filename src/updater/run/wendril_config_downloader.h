#pragma once

#include "resources/http_request.h"
#include "updater/run/remote_addresses.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// Fetches the text of the remote configuration, from the CDN and else from the object storage, or the other way round
/// once the run has given up on the CDN (FileServerChoice). Its owner calls Update once a frame, and starts it only
/// while the loader is idle.
class WendrilConfigDownloader : public Trackable {
 public:
  /// Gets nothing when no server delivered.
  using Callback = Delegate<void(const std::optional<std::string>& contents)>;

  explicit WendrilConfigDownloader(HttpRequest& httpComponnent) : m_loader(httpComponnent) {}

  /// Only the CDN is asked for a particular id.
  void StartGetWendrilConfigFromRemote(Callback callback, std::string wendrilId);
  void StartGetWendrilConfigFromOss(Callback callback);
  void Update();
  void Clear();
  void Dispose() { Clear(); }

  FileServerType CurRequestFileServerType() const { return m_server; }

 private:
  enum class InnerState { Idle, ReqWendrilConfigFromCdn, RequestingCdn, RequestWendrilConfigFromOss, RequestingOss };

  void RequestWendrilConfig(FileServerType fileServerType);
  void OnWendrilConfigResponseRet(const std::optional<Bytes>& netData);

  HttpRequest& m_loader;
  InnerState m_state = InnerState::Idle;
  bool m_otherLeft = false;  ///< Whether the other server is still to be asked.
  FileServerType m_server = FileServerType::CDN;
  std::string m_targetWendrilId;
  Callback m_callback;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime
