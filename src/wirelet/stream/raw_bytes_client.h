#pragma once

#include "base/shared_event.h"
#include "wirelet/stream/session_owner.h"

namespace WireletHelper {

/// The payload of one frame: a new array for each, the same for every listener, which may keep it.
using RawPayload = std::shared_ptr<const Bytes>;
using DelegateRecvPacketBytes = void(const RawPayload& payload);

/// Hands each frame to a callback as it is.
class RawBytesProcessor final : public LengthPrefixedProcessor {
 public:
  void SetRecvResponseBytesCallback(Delegate<DelegateRecvPacketBytes> callback) { m_callback = std::move(callback); }
  void DispatchMsg(Bytes data) override { m_callback(std::make_shared<const Bytes>(std::move(data))); }

 private:
  Delegate<DelegateRecvPacketBytes> m_callback;
};

/// Carries the game's own payloads, one in each frame, over TCP or KCP. The game calls Update once a frame.
class RawBytesClient final : public SessionOwner {
 public:
  void Init(TransProtocolType protocolType, SessionSendMode sendMode) { InitTransport(protocolType, sendMode); }
  void StartConnect(const std::string& host, int port, Action onConnected = {}, Action onConnectFailed = {});

  /// Drops the bytes, with a warning, unless connected.
  void SendRawBytes(Bytes sendBytes);
  void Update();
  void ClearMsgQueue() { ClearSessionQueues(); }

  /// Closes without an event, and drops the listeners of Evt_Update and Evt_Disconnect. The client can connect again.
  void Dispose();

  Tessaroc::SharedEvent<void()> Evt_ConnectSuccess;
  Tessaroc::SharedEvent<void()> Evt_ConnectFailed;
  Tessaroc::SharedEvent<void()> Evt_Update;
  /// With "Active", "Passive" or "Exception".
  Tessaroc::SharedEvent<void(const std::string& reason)> Evt_Disconnect;
  Tessaroc::SharedEvent<DelegateRecvPacketBytes> Evt_RecvPacket;

 private:
  void OnConnectSuccess() override { Report(m_connectSuccessHandler, Evt_ConnectSuccess); }
  void OnConnectFailed() override { Report(m_connectFailedHandler, Evt_ConnectFailed); }
  void OnDisconnect(Session::SessionCloseReason reason) override;
  void OnRecvResponse(const RawPayload& payload) { Evt_RecvPacket(payload); }
  void Report(const Action& handler, const Tessaroc::SharedEvent<void()>& event) const;

  Action m_connectSuccessHandler;
  Action m_connectFailedHandler;
};

}  // namespace WireletHelper
