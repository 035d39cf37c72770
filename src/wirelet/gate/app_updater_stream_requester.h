#pragma once

#include "wirelet/gate/version_query.h"
#include "wirelet/stream/wirelet_client.h"

namespace WireletHelper::AppUpdaterRequester {

/// Asks the version service through a stream client, at each of the server's "tcp://host:port" addresses in turn. The
/// game goes on updating the client, which stays connected afterwards. An address without a reply a minute
/// (FetchLimit::kTrial) after its connection began is left for the next. The callback runs once, inside Update.
/// Main thread only.
class AppUpdaterStreamRequester final : public IAppUpdaterRequester, public Tessaroc::Trackable {
 public:
  enum class InnerState {
    Idle,
    StartConnect,
    Connecting,
    ConnectAgain,
    StartRequest,  ///< Sent, and waiting for the reply.
    WaitForConnectRedirect,
    RequestCompleted,
    RequestFailure,
  };

  static constexpr std::string_view TCP_Prefix = "tcp://";

  /// Gives the client the default Init when it has had none.
  explicit AppUpdaterStreamRequester(std::shared_ptr<WireletClient> client);

  void Update() override;
  void ReqGetVersion(const WendrilConfig::Server& serverData, const std::string& appVersion,
                     const std::string& wendrilId, const std::string& channel, FileServerType fromTo,
                     Callback callback) override;

  /// Further pairs for the gate's handshake.
  void SetHandShakeMeta(TextMap metadata) { m_handshakeMetadata = std::move(metadata); }
  void ClearHandShakeMeta() { m_handshakeMetadata.clear(); }

  InnerState State() const { return m_state; }
  /// Callbacks that the state before was waiting for are ignored from now on.
  void SetState(InnerState state);

  std::string StickinessCookie;
  // For the game's own use.
  bool UseVMS = false;
  bool UseVMSEntry = false;

 private:
  /// A callback for the client that counts only while the present state lasts.
  template <class... Args>
  Delegate<void(Args...)> Awaited(void (AppUpdaterStreamRequester::*method)(Args...));

  void ConnectToNextUrl();
  void OnConnectFailed() { SetState(InnerState::ConnectAgain); }
  void OnHandShakeFailed(ErrorCode_Connect code, const HandShakeRespMeta& meta, const std::string& desc);
  void SendRequest();
  void OnResponse(const Message& reply);
  void OnReply(const msg::GetResourceVersionResponse& reply);
  bool FollowRedirect(const std::string& redirect);
  void Conclude(VersionQuery::Answer answer);
  void CallBack();

  const std::shared_ptr<WireletClient> m_client;
  TextMap m_handshakeMetadata;
  InnerState m_state = InnerState::Idle;
  int m_stateCount = 0;
  double m_urlStart = 0;  ///< When the current address's connection began.
  bool m_timedOut = false;
  std::optional<VersionQuery> m_query;
  Callback m_callback;
  VersionQuery::Answer m_answer;
};

}  // namespace WireletHelper::AppUpdaterRequester
