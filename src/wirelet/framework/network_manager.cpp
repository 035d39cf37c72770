#include "wirelet/framework/network_manager.h"

namespace Tessaroc::Framework::Network {
namespace {

constexpr LazyLogger<"Network"> kLog;

}  // namespace

void NetworkManager::Update(float, float) {
  // Counted before the events are taken, so that no frame overtakes the news of its connection.
  const size_t tcpFrames = m_tcp.recvQueue->Size();
  const size_t kcpFrames = m_kcp.recvQueue->Size();

  m_tcp.TrySend();
  if (!ProcessOptionMsg() || !ProcessMsg(m_tcp, tcpFrames)) return;
  if (m_tcp.client) m_tcp.client->Update();
  m_kcp.TrySend();
  if (ProcessMsg(m_kcp, kcpFrames) && m_kcp.client) m_kcp.client->Update();
}

void NetworkManager::LateUpdate() { Trace::Instance().update(std::bind_front(&NetworkManager::TraceUpdate, this)); }

void NetworkManager::Shutdown() {
  for (Channel* channel : {&m_tcp, &m_kcp}) {
    channel->sendQueue.clear();
    channel->recvQueue->Clear();
    if (channel->client) channel->client->Disconnect();
  }
  ProcessOptionMsg();
}

void NetworkManager::StartTcpConnect(const std::string& host, int port) {
  Start(m_tcp, std::make_shared<TcpClient>(), host, port);
}

void NetworkManager::StartKcpConnect(const std::string& host, int port) {
  Start(m_kcp, std::make_shared<Network::KcpClient>(), host, port);
}

void NetworkManager::Start(Channel& channel, std::shared_ptr<LinkClient> client, const std::string& host, int port) {
  client->PostOptionMsgEvent.Add([queue = m_optionQueue](const OptionMsg& msg) { queue->Push(msg); });
  client->PostMsgEvent.Add([queue = channel.recvQueue](ByteView data) { queue->Push(ToBytes(data)); });
  std::erase_if(m_started, std::mem_fn(&LinkClient::HasEnded));
  channel.client = m_started.emplace_back(client);
  client->SetMsgProcesser(m_processer);
  client->Connect(host, port);
}

void NetworkManager::Disconnect() {
  if (m_tcp.client && m_tcp.client->IsConnect()) std::exchange(m_tcp.client, nullptr)->Disconnect();
}

void NetworkManager::OnErrorResponse(int code, std::string_view message) const {
  Trace::Instance().error("recv ErrorResponse. code = {0}, message = {1}", code, message);
}

void NetworkManager::Channel::TrySend() {
  if (sendQueue.empty() || !client || !client->IsConnect()) return;
  const Bytes data = std::move(sendQueue.front());
  sendQueue.pop_front();
  client->SendMessage(data);
}

bool NetworkManager::ProcessOptionMsg() {
  const LifeToken life = Life();
  while (const std::optional<OptionMsg> msg = life ? m_optionQueue->TryPop() : std::nullopt) {
    if (const auto* connect = std::get_if<ConnectMsg>(&*msg)) OnConnect(connect->Success, connect->ConnectType);
    if (const auto* end = std::get_if<DisconnectMsg>(&*msg)) OnDisconnect(end->Reason, end->ConnectType);
  }
  return static_cast<bool>(life);
}

bool NetworkManager::ProcessMsg(Channel& channel, size_t count) {
  const LifeToken life = Life();
  for (; count > 0 && life && m_processer; --count) {
    if (std::optional<Bytes> frame = channel.recvQueue->TryPop())
      std::shared_ptr(m_processer)->DispatchMsg(std::move(*frame));
  }
  return static_cast<bool>(life);
}

void NetworkManager::OnConnect(bool success, EConnectType connectType) const {
  if (connectType == EConnectType::TCP) return success ? onConnectSuccess() : onConnectFailed();
  success ? onKcpConnectSuccess() : onKcpConnectFailed();
}

void NetworkManager::OnDisconnect(DisconnectReason reason, EConnectType connectType) const {
  (connectType == EConnectType::TCP ? onDisconnect : onKcpDisconnect)(EnumName(reason));
}

void NetworkManager::TraceUpdate(Host::Clock::Date dataTime, ETracerLevel level, const std::string& context,
                                 const std::string&, int) const {
  if (!OutputTrace) return;
  const std::string line = Host::Clock::DateText(dataTime, "[%Y-%m-%d %H:%M:%S]") + context;
  if (level <= ETracerLevel::TRACE) return kLog->Debug(line);
  level <= ETracerLevel::INFOR ? kLog->Warn(line) : kLog->Error(line);
}

}  // namespace Tessaroc::Framework::Network
