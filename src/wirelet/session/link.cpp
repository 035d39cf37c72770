#include "wirelet/session/link.h"

#include "host/system/clock.h"

namespace WireletHelper::Session {
namespace {

constexpr uint32_t kConversation = 1;
static_assert(Host::Socket::kReceiveSize == Const::Recv_Buffer_Size);

uint32_t KcpTime() { return static_cast<uint32_t>(Host::Clock::Monotonic() / std::chrono::milliseconds(1)); }

}  // namespace

void Link::Log(Level level, std::string_view format, const auto&... args) {
  if (!m_abandoned) m_owner.onLog(level, Tessaroc::Format(format, args...));
}

void Link::SetProcessor(std::shared_ptr<IMessageProcessor> processor) {
  const std::lock_guard lock(m_mutex);
  m_processor = std::move(processor);
}

IMessageProcessor& Link::Processor() const {
  if (!m_processor) throw Tessaroc::NullReferenceError("there is no message processor");
  return *m_processor;
}

void Link::Connect(const std::string& host, int port) {
  const std::lock_guard lock(m_mutex);
  if (m_socket) Close(SessionCloseReason::Active);
  m_state = SessionState::Connecting;
  m_address = Tessaroc::Format("{0} port {1}", host, port);
  try {
    Open(host, port);
  } catch (const std::exception& error) {
    Log(Level::Error, m_texts.cannotConnect, host, port, error.what());
    m_connectFailure = error.what();
    if (!m_abandoned) m_owner.onConnectResult(false);
  }
}

std::string Link::ConnectFailure() const {
  const std::lock_guard lock(m_mutex);
  return Tessaroc::Format("cannot connect to {0}: {1}", m_address,
                          m_connectFailure.empty() ? "closed before it was made" : m_connectFailure);
}

void Link::Open(const std::string& host, int port) {
  if (m_closed) throw Tessaroc::InvalidOperationError("a closed connection cannot be used again");
  const std::vector<std::string> addresses = Host::ResolveHost(host);
  Log(Level::Debug, m_texts.connecting, host, port, addresses.front());
  if (m_protocol == TransProtocolType::KCP) {
    m_kcp.emplace(kConversation, std::bind_front(&Link::SendDatagram, this));
    m_socket = Host::Socket::ConnectUdp(addresses.front(), port, weak_from_this());
  } else {
    m_socket = Host::Socket::ConnectTcp(addresses, port, weak_from_this());
  }
}

void Link::OnConnected() {
  const std::lock_guard lock(m_mutex);
  if (m_closed) return;
  m_state = SessionState::Connected;
  m_owner.onConnectResult(true);
}

void Link::OnConnectFailed(const std::string& error) {
  const std::lock_guard lock(m_mutex);
  m_connectFailure = error;
  Fail(m_texts.connectFailed, error);
}
void Link::OnReceiveFailed(const std::string& error) { Fail(m_texts.receiveFailed, error); }
void Link::OnSendFailed(const std::string& error) { Fail(m_texts.sendFailed, error); }

void Link::OnReceived(ByteView bytes) {
  const std::lock_guard lock(m_mutex);
  if (m_closed) return;
  if (bytes.empty()) return Close(SessionCloseReason::Passive);
  try {
    if (m_kcp) {
      m_kcp->Input(bytes, KcpTime());
      m_kcp->Receive(m_received.bytes);
    } else if (m_received.bytes.empty()) {
      // Most receives end where a frame ends, and then no byte need be kept.
      const size_t consumed = CutFrames(bytes);
      if (!m_closed) Tessaroc::Append(m_received.bytes, bytes.subspan(consumed));
      return;
    } else {
      Tessaroc::Append(m_received.bytes, bytes);
    }
    KeepUncut(m_received.position + CutFrames(m_received.Unread()));
  } catch (const std::exception& error) {
    Fail(m_texts.receiveFailed, error.what());
  }
}

size_t Link::CutFrames(ByteView bytes) {
  ByteReader reader{bytes};
  size_t consumed = 0;
  for (ByteView payload; !m_closed && Processor().ReadRecvBytes(reader, payload); consumed = reader.position) {
    m_owner.onFrame(payload);
  }
  return consumed;
}

void Link::KeepUncut(size_t consumed) {
  Bytes& bytes = m_received.bytes;
  if (consumed >= bytes.size()) {
    bytes.clear();
    consumed = 0;
  } else if (consumed >= Const::Recv_Buffer_Size) {
    bytes.erase(bytes.begin(), bytes.begin() + std::exchange(consumed, 0));
    Log(Level::Debug, "bufferStream overflow");
  }
  m_received.position = consumed;
}

void Link::Send(ByteView payload) {
  try {
    std::unique_lock lock(m_mutex);
    if (!IsConnected()) throw Tessaroc::InvalidOperationError("the socket is not connected");
    Processor().WriteSendBytes(payload, m_frameToSend);
    if (m_kcp) return SendThroughKcp(m_frameToSend.bytes);
    // The write is the slow part, and receiving need not wait for it.
    const std::shared_ptr<Host::Socket> socket = m_socket;
    lock.unlock();
    socket->Send(m_frameToSend.bytes);
  } catch (const std::exception& error) {
    const std::lock_guard lock(m_mutex);
    Log(Level::Warn, m_texts.cannotSend, error.what());
    Close(SessionCloseReason::Exception);
  }
}

void Link::SendThroughKcp(ByteView frame) {
  const auto isFull = [&] { return m_kcp->WaitingCount() >= std::min(Kcp::kWindow, m_kcp->RemoteWindow()); };
  if (isFull()) return;
  m_kcp->Send(frame);
  if (isFull()) m_kcp->Flush(KcpTime());
}

void Link::SendDatagram(ByteView datagram) {
  try {
    if (m_socket) m_socket->Send(datagram);
  } catch (const std::exception& error) {
    Fail(m_texts.cannotSendDatagram, error.what());
  }
}

void Link::Update() {
  if (m_protocol != TransProtocolType::KCP) return;
  const std::lock_guard lock(m_mutex);
  const uint32_t now = KcpTime();
  if (m_socket && (m_nextUpdateTime == 0 || Kcp::Distance(now, m_nextUpdateTime) >= 0)) {
    m_nextUpdateTime = m_kcp->Update(now);
  }
}

void Link::Disconnect() {
  const std::lock_guard lock(m_mutex);
  if (IsConnected()) Close(SessionCloseReason::Active);
}

void Link::Abandon() {
  const std::lock_guard lock(m_mutex);
  m_abandoned = true;
  m_processor.reset();
  Close(SessionCloseReason::Active);
}

void Link::Fail(std::string_view text, const std::string& error) {
  const std::lock_guard lock(m_mutex);
  if (m_closed) return;
  Log(Level::Warn, text, error);
  Close(SessionCloseReason::Exception);
}

void Link::Close(SessionCloseReason reason) {
  if (std::exchange(m_closed, true)) return;
  const SessionState before = m_state.exchange(SessionState::NotConnect);
  const bool hadSocket = m_socket != nullptr;
  try {
    if (const std::shared_ptr<Host::Socket> socket = std::exchange(m_socket, nullptr)) socket->Close();
    Log(Level::Debug, "EndConnect.");
  } catch (const std::exception& error) {
    Log(Level::Warn, "close socket throw exception. exception = {0}, trace = ", error.what());
  }
  if (m_abandoned || !hadSocket) return;
  before == SessionState::Connected ? m_owner.onDisconnect(reason) : m_owner.onConnectResult(false);
}

}  // namespace WireletHelper::Session
