#pragma once

#include "wirelet/gate/version_query.h"
#include "wirelet/http/http_agents.h"

namespace WireletHelper::AppUpdaterRequester {

/// Asks the version service by HTTP POST, at each of the server's addresses in turn, three seconds apart. The callback
/// runs once, inside Update. Main thread only.
class AppUpdaterHttpRequester final : public IAppUpdaterRequester, public Tessaroc::Trackable {
 public:
  enum class InnerState {
    Idle,
    StartRequest,
    Requesting,
    WaitForReq,
    RequestAgain,
    RequestingAgain,
    RequestCompleted,
    RequestFailure,
  };

  void Update() override;
  void ReqGetVersion(const WendrilConfig::Server& serverData, const std::string& appVersion,
                     const std::string& wendrilId, const std::string& channel, FileServerType fromTo,
                     Callback callback) override;

  InnerState State() const { return m_state; }

  ProtoPacketType PacketType = ProtoPacketType::RawPacket;

 private:
  void Send(InnerState waiting);
  void OnResponse(const Http::HttpRequestInfo& info, const Http::HttpData& body, int attempt);
  void OnRefusal(std::string_view json);
  void OnPacket(ByteView body);
  void OnReply(const netutils::ErrorResponse& reply);
  void OnReply(const msg::GetResourceVersionResponse& reply);
  void OnReply(const msg::EntryPointResponse& reply);

  void WaitForNextUrl();
  void Redirect(std::string base, const std::string& asReceived);
  void Conclude(VersionQuery::Answer answer);
  void CallBack();

  InnerState m_state = InnerState::Idle;
  std::optional<VersionQuery> m_query;
  Callback m_callback;
  VersionQuery::Answer m_answer;
  double m_waitStart = 0;
  int m_attempt = 0;  // Tells the awaited reply from that of a request which has been replaced.
};

}  // namespace WireletHelper::AppUpdaterRequester
