#include "wirelet/session/session.h"

#include "core/messenger/messenger.h"
#include "host/system/console.h"

namespace WireletHelper::Session {
namespace {

using Tessaroc::LazyLogger;
using Tessaroc::LifeToken;
using Tessaroc::Core::MessengerSystem::Messenger;

constexpr Link::Texts kTcpTexts{
    .connecting = "begin connect. host = {2}, port = {1}",
    .cannotConnect = "connect throw exception. host = {0}, port = {1}, exception = {2}, stack = ",
    .connectFailed = "Handle Connect throw exception. exception = {0}, stack trace = ",
    .receiveFailed = "recevie message throw exception. exception = {0}, stack trace = ",
    .cannotSend = "send message throw exception. exception = {0}, stack trace = ",
    .sendFailed = "HandleSend throw exception. exception = {0}, stack trace = ",
};

constexpr Link::Texts kKcpTexts{
    .connecting = kTcpTexts.connecting,
    .cannotConnect = "connect throw exception. host = {0}, port = {1}, exception = {2}, stack trace = ",
    .connectFailed = kTcpTexts.connectFailed,
    .receiveFailed = kTcpTexts.receiveFailed,
    .cannotSend = "send message throw exception :{0}, stack trace:",
    .sendFailed = "handle send throw exception. exception = {0}, stack trace = ",
    .cannotSendDatagram = "send message internal throw exception. exception = {0}, stack trace = ",
};

struct SessionCount {
  uint64_t value = 0;
};

}  // namespace

uint64_t SessionUtil::GetSessionId() {
  uint64_t& count = Tessaroc::Global<SessionCount>().value;
  return count = count % UINT64_MAX + 1;
}

TcpSession::TcpSession()
    : LinkSession(TransProtocolType::TCP, SessionSendMode::WaitFrame, LazyLogger<"TcpSession">().Get()) {}

TcpNoDelaySession::TcpNoDelaySession()
    : LinkSession(TransProtocolType::TCP, SessionSendMode::NoDelay, LazyLogger<"TcpNoDelaySession">().Get()) {}

KcpSession::KcpSession()
    : LinkSession(TransProtocolType::KCP, SessionSendMode::WaitFrame, LazyLogger<"KcpSession">().Get()) {}

LinkSession::LinkSession(TransProtocolType protocol, SessionSendMode sendMode, Tessaroc::ILogger* logger)
    : m_protocol(protocol),
      m_sendMode(sendMode),
      m_logger(logger),
      m_link(std::make_shared<Link>(protocol, protocol == TransProtocolType::KCP ? kKcpTexts : kTcpTexts,
                                    LinkCallbacks())) {}

void LinkSession::Init(std::shared_ptr<IMessageProcessor> msgProcessor) {
  m_processor = std::move(msgProcessor);
  m_link->SetProcessor(m_processor);
}

void LinkSession::Update() {
  if (!UpdateEvent()) return;
  if (m_protocol == TransProtocolType::TCP) UpdateSend();
  if (!UpdateRecv() || m_protocol == TransProtocolType::TCP) return;
  UpdateSend();
  m_link->Update();
}

bool LinkSession::UpdateEvent() {
  while (m_nextEvent || (m_nextEvent = m_eventQueue.TryPop())) {
    const auto* disconnect = std::get_if<DisconnectMsg>(&*m_nextEvent);
    // The owner clears our queues on this event, and the peer's last words must not go with them.
    if (disconnect && disconnect->Reason != SessionCloseReason::Active && !UpdateRecv()) return false;
    const std::optional<SessionEventMsg> event = std::exchange(m_nextEvent, std::nullopt);
    if (!event) continue;

    const LifeToken life = Life();
    const uint64_t id = m_sessionId;
    m_connectAnnounced = true;
    if (const auto* closed = std::get_if<DisconnectMsg>(&*event)) {
      Messenger::Broadcast<uint64_t, SessionCloseReason>(SessionEventDef::Disconnect, id, closed->Reason);
    } else {
      const bool success = std::holds_alternative<ConnectSuccessMsg>(*event);
      // The game hears only that it failed, and the user needs the address and the cause.
      if (!success) Host::Console::Error(std::get<ConnectFailedMsg>(*event).failure);
      Messenger::Broadcast<uint64_t>(success ? SessionEventDef::ConnectSuccess : SessionEventDef::ConnectFailed, id);
    }
    if (!life) return false;
  }
  return true;
}

bool LinkSession::UpdateRecv() {
  // The connection and its first frame may both have arrived since the events were looked at.
  if (!m_connectAnnounced) return true;
  while (std::optional<Bytes> frame = m_recvQueue.TryPop()) {
    const LifeToken life = Life();
    std::shared_ptr(m_processor)->DispatchMsg(std::move(*frame));
    if (!life) return false;
  }
  return true;
}

void LinkSession::UpdateSend() {
  if (m_sendQueue.empty() || !IsConnected()) return;
  m_link->Send(m_sendQueue.front());
  m_sendQueue.pop_front();
}

void LinkSession::SendMessage(Bytes data) {
  m_sendMode == SessionSendMode::NoDelay ? m_link->Send(data) : m_sendQueue.push_back(std::move(data));
}

void LinkSession::ClearMsgQueue() {
  m_sendQueue.clear();
  m_recvQueue.Clear();
}

Link::Owner LinkSession::LinkCallbacks() {
  return {
      [this](bool success) {
        m_eventQueue.Push(success ? SessionEventMsg(ConnectSuccessMsg{}) : ConnectFailedMsg{m_link->ConnectFailure()});
      },
      [this](ByteView payload) { m_recvQueue.Push(Tessaroc::ToBytes(payload)); },
      [this](SessionCloseReason reason) { m_eventQueue.Push(DisconnectMsg{reason}); },
      [this](Link::Level level, const std::string& line) {
        if (m_logger && m_logger->IsEnabled(level)) m_logger->Write(level, line);
      },
  };
}

}  // namespace WireletHelper::Session
