#include "wirelet/stream/raw_bytes_client.h"

namespace WireletHelper {

void RawBytesClient::StartConnect(const std::string& host, int port, Action onConnected, Action onConnectFailed) {
  if (!Inited()) Init(TransProtocolType::TCP, SessionSendMode::WaitFrame);
  m_connectSuccessHandler = std::move(onConnected);
  m_connectFailedHandler = std::move(onConnectFailed);
  const auto processor = std::make_shared<RawBytesProcessor>();
  processor->SetRecvResponseBytesCallback({this, &RawBytesClient::OnRecvResponse});
  OpenSession(processor, host, port);
}

void RawBytesClient::SendRawBytes(Bytes sendBytes) {
  if (CheckConnected()) SendFrame(std::move(sendBytes));
}

void RawBytesClient::Update() {
  if (UpdateSession()) Evt_Update();
}

void RawBytesClient::Dispose() {
  m_connectSuccessHandler = m_connectFailedHandler = nullptr;
  DisposeSession();
  Evt_Update.Clear();
  Evt_Disconnect.Clear();
}

void RawBytesClient::OnDisconnect(Session::SessionCloseReason reason) {
  ClearMsgQueue();
  Evt_Disconnect(Tessaroc::EnumName(reason));
}

void RawBytesClient::Report(const Action& handler, const Tessaroc::SharedEvent<void()>& event) const {
  const Tessaroc::LifeToken life = Life();
  handler();
  if (life) event();
}

}  // namespace WireletHelper
