#pragma once

#include "wirelet/gate/version_query.h"
#include "wirelet/http/http_agents.h"

namespace WireletHelper::AppUpdaterRequester {

/// Asks the version service by HTTP POST, at each of the server's addresses in turn, three seconds apart. Each request
/// has the updater's FetchLimit::kTrial, a minute: its agent sees no bytes before the answer's end, and an answer is a
/// record of some hundred bytes. The callback runs once, inside Update. Main thread only.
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

  std::string FailureCause() const override { return m_failureCause; }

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

  /// For a request that brought nothing to read.
  void NoteFailure(const Http::HttpRequestInfo& info);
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
  Http::HttpAgent m_agent = AgentOfOwn();
  std::string m_sentUrl;
  double m_sentAt = 0;
  std::string m_failureCause;

  static Http::HttpAgent AgentOfOwn();
};

}  // namespace WireletHelper::AppUpdaterRequester
