#include "wirelet/stream/session_owner.h"

#include "core/messenger/messenger.h"
#include "wirelet/session/session.h"

namespace WireletHelper {

using namespace Session;
using Tessaroc::Core::MessengerSystem::Messenger;

SessionOwner::SessionOwner() = default;

SessionOwner::~SessionOwner() {
  try {
    if (m_inited) RemoveSessionEventListener();
  } catch (const Tessaroc::Core::MessengerSystem::ListenerException&) {
    // The messenger has ended, or has been cleaned, before us.
  }
}

bool SessionOwner::Connected() const { return m_session && m_session->IsConnected(); }
uint64_t SessionOwner::SessionId() const { return m_session ? m_session->SessionId() : 0; }

void SessionOwner::Disconnect() {
  if (m_session) m_session->Disconnect();
}

void SessionOwner::InitTransport(TransProtocolType protocolType, SessionSendMode sendMode) {
  m_protocolType = protocolType;
  m_sendMode = sendMode;
  if (!std::exchange(m_inited, true)) AddSessionEventListener();
}

bool SessionOwner::OpenSession(std::shared_ptr<IMessageProcessor> processor, const std::string& host, int port) {
  if (m_protocolType == TransProtocolType::KCP) {
    m_session = std::make_unique<KcpSession>();
  } else if (m_protocolType != TransProtocolType::TCP) {
    return false;
  } else if (m_sendMode == SessionSendMode::NoDelay) {
    m_session = std::make_unique<TcpNoDelaySession>();
  } else {
    m_session = std::make_unique<TcpSession>();
  }
  m_session->Init(std::move(processor));
  m_session->Connect(host, port);
  return true;
}

void SessionOwner::DisposeSession() {
  Disconnect();
  m_session.reset();
  if (std::exchange(m_inited, false)) RemoveSessionEventListener();
}

bool SessionOwner::UpdateSession() {
  const Tessaroc::LifeToken life = Life();
  if (m_session) m_session->Update();
  return static_cast<bool>(life);
}

bool SessionOwner::CheckConnected() const {
  if (Connected()) return true;
  kLog->Warn("session is not connected, send message canceled!");
  return false;
}

void SessionOwner::SendFrame(Bytes payload) {
  if (m_session) m_session->SendMessage(std::move(payload));
}

void SessionOwner::ClearSessionQueues() {
  if (m_session) m_session->ClearMsgQueue();
}

void SessionOwner::HearConnectSuccess(uint64_t sessionId) {
  if (m_session && sessionId == SessionId()) OnConnectSuccess();
}

void SessionOwner::HearConnectFailed(uint64_t sessionId) {
  if (m_session && sessionId == SessionId()) OnConnectFailed();
}

void SessionOwner::HearDisconnect(uint64_t sessionId, SessionCloseReason reason) {
  if (m_session && sessionId == SessionId()) OnDisconnect(reason);
}

void SessionOwner::AddSessionEventListener() {
  Messenger::AddListener<uint64_t>(SessionEventDef::ConnectSuccess, {this, &SessionOwner::HearConnectSuccess});
  Messenger::AddListener<uint64_t>(SessionEventDef::ConnectFailed, {this, &SessionOwner::HearConnectFailed});
  Messenger::AddListener<uint64_t, SessionCloseReason>(SessionEventDef::Disconnect,
                                                       {this, &SessionOwner::HearDisconnect});
}

void SessionOwner::RemoveSessionEventListener() {
  Messenger::RemoveListener<uint64_t>(SessionEventDef::ConnectSuccess, {this, &SessionOwner::HearConnectSuccess});
  Messenger::RemoveListener<uint64_t>(SessionEventDef::ConnectFailed, {this, &SessionOwner::HearConnectFailed});
  Messenger::RemoveListener<uint64_t, SessionCloseReason>(SessionEventDef::Disconnect,
                                                          {this, &SessionOwner::HearDisconnect});
}

}  // namespace WireletHelper
