#include "wirelet/stream/wirelet_client.h"

#include "msg/gate.pb.h"
#include "wirelet/codec/metadata.h"
#include "wirelet/codec/packet_builder.h"

namespace WireletHelper {
namespace {

constexpr int kHandShakeSeconds = 15;

}  // namespace

void WireletClient::Init(bool enableQueue, int batchLimit, TransProtocolType protocolType, SessionSendMode sendMode) {
  m_enableBatchRequest = enableQueue;
  m_maxBatchCount = batchLimit;
  m_handShakeComplete = false;
  InitTransport(protocolType, sendMode);
}

void WireletClient::StartConnect(const std::string& host, int port, Action onConnected, Action onConnectFailed) {
  if (!Inited()) Init(false);
  m_useGate = false;
  m_handShakeDue = {};
  m_connectSuccessHandler = std::move(onConnected);
  m_connectFailedHandler = std::move(onConnectFailed);
  Open(host, port);
}

void WireletClient::StartConnectGate(const std::string& host, int port, const std::string& version,
                                     const std::string& channel, const std::string& gateEntry,
                                     Action onHandShakeSuccess, DelegateHandShakeResp onHandShakeFailed,
                                     const TextMap& metadata, const std::string& stickinessCookie,
                                     std::shared_ptr<const msg::Handshake> handshakeReq) {
  if (!Inited()) Init(false);
  m_handShakeReq = std::move(handshakeReq);
  m_useGate = true;
  m_handShakeComplete = false;
  m_handShakeDue = {};
  m_gateAddress = Tessaroc::Format("{0}:{1}", host, port);

  const auto add = [&](std::string_view key, const std::string& value) {
    if (m_handShakeMetaData.TryAdd(key, value)) return;
    throw Tessaroc::ArgumentError(Tessaroc::Format("the handshake already has the key \"{0}\"", key));
  };
  m_handShakeMetaData.clear();
  add(GateKey::kClientVersion, version);
  add(GateKey::kChannel, channel);
  add(GateKey::kEntryVersion, gateEntry);
  for (const auto& [key, value] : metadata) add(key, value);
  if (!stickinessCookie.empty()) m_stickinessCookie = stickinessCookie;
  if (!m_stickinessCookie.empty()) add(GateKey::kStickinessCookie, m_stickinessCookie);

  m_handShakeSuccessHandler = std::move(onHandShakeSuccess);
  m_handShakeFailedHandler = std::move(onHandShakeFailed);
  // What an earlier connection left behind would go out ahead of the handshake.
  if (Open(host, port)) DropQueuedMessages();
}

bool WireletClient::Open(const std::string& host, int port) {
  auto processor = std::make_shared<WireletMsgProcessor>();
  processor->SetWireletClient(this);
  return OpenSession(std::move(processor), host, port);
}

void WireletClient::Dispose() {
  m_connectSuccessHandler = m_connectFailedHandler = m_handShakeSuccessHandler = nullptr;
  m_handShakeFailedHandler = nullptr;
  m_stickinessCookie.clear();
  m_handShakeReq.reset();
  m_handShakeDue = {};
  m_resend.Stop();
  DisposeSession();
  Evt_RecvMsg.Clear();
  Evt_RecvPackFinish.Clear();
  Evt_Update.Clear();
  Evt_Disconnect.Clear();
}

void WireletClient::SetVmsMetadata(const std::string& version, const std::string& channel, const std::string& language,
                                   const std::string& clientId) {
  m_vmsMeta = MakeVmsMetadata(version, channel, language, clientId);
}

void WireletClient::OnConnectSuccess() { m_useGate ? SendHandShake() : m_connectSuccessHandler(); }

void WireletClient::OnConnectFailed() {
  m_useGate ? m_handShakeFailedHandler(ErrorCode_Connect::ConnectError, {}, "") : m_connectFailedHandler();
}

void WireletClient::OnDisconnect(Session::SessionCloseReason reason) {
  m_handShakeComplete = false;
  m_handShakeDue = {};
  ClearMsgQueue();
  Evt_Disconnect(Tessaroc::EnumName(reason));
}

void WireletClient::SendHandShake() {
  const std::shared_ptr<const msg::Handshake> prepared = std::exchange(m_handShakeReq, nullptr);
  if (!IsKnown(m_packetType)) return;
  m_handShakePassthrough = Enqueue(prepared ? *prepared : msg::Handshake::default_instance(), m_handShakeMetaData);
  m_metadataHandlers.Add(m_handShakePassthrough, {this, &WireletClient::RecvHandShakeResp});
  m_handShakeDue = Host::Clock::Monotonic() + std::chrono::seconds(kHandShakeSeconds);
}

void WireletClient::CheckHandShake() {
  if (m_handShakeDue == Host::Clock::Duration::zero() || Host::Clock::Monotonic() < m_handShakeDue) return;
  m_handShakeDue = {};
  m_metadataHandlers.Take(m_handShakePassthrough);
  const std::string desc =
      Tessaroc::Format("the gate {0} did not answer the handshake within {1} s", m_gateAddress, kHandShakeSeconds);
  kLog->Warn(desc);
  m_handShakeFailedHandler(ErrorCode_Connect::ConnectError, {}, desc);
}

void WireletClient::RecvHandShakeResp(const Message& message, const std::optional<TextMap>& metadata) {
  m_handShakeDue = {};
  const auto* reply = dynamic_cast<const msg::HandshakeResp*>(&message);
  if (!reply) return m_handShakeFailedHandler(ErrorCode_Connect::Error_InternalServerError, {}, "");
  if (reply->code() != msg::GSuccess) {
    const GateRefusal refusal(*reply, metadata.value_or(TextMap()));
    kLog->Warn(refusal.warning);
    return m_handShakeFailedHandler(refusal.code, refusal.meta, reply->desc());
  }
  m_handShakeComplete = true;
  if (!reply->desc().empty()) m_stickinessCookie = reply->desc();
  m_handShakeSuccessHandler();
}

}  // namespace WireletHelper
