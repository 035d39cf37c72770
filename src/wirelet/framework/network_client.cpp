#include "wirelet/framework/network_client.h"

#include "wirelet/framework/trace.h"

namespace Tessaroc::Framework::Network {
namespace {

using WireletHelper::Session::Link;

Link::Texts TextsOf(EConnectType type) {
  const bool tcp = type == EConnectType::TCP;
  return {
      .connecting = tcp ? "BeginConnect. host = {2}, port = {1}" : "BeginConnect. host = {0}, port = {1}",
      .cannotConnect = "connect throw exception. host = {0}, port = {1}, exception = {2}",
      .connectFailed = "HandleConnect throw exception. exception = {0}",
      .receiveFailed = tcp ? "recevie message throw exception. exception = {0}"
                           : "recevie message throw exception. exception = {0}, stack = ",
      .cannotSend = "send message throw exception. exception = {0}",
      .sendFailed = "HandleSend throw exception. exception = {0}",
      .cannotSendDatagram = "send message internal throw exception. exception = {0}",
  };
}

void Record(Link::Level level, const std::string& line) {
  Trace& trace = Trace::Instance();
  if (level == Link::Level::Debug) return trace.debug("{0}", line);
  level == Link::Level::Warn ? trace.warn("{0}", line) : trace.error("{0}", line);
}

}  // namespace

LinkClient::LinkClient(EConnectType type)
    : m_type(type),
      m_link(std::make_shared<Link>(
          type, TextsOf(type),
          Link::Owner{std::bind_front(&LinkClient::OnConnectResult, this), std::ref(PostMsgEvent),
                      std::bind_front(&LinkClient::OnDisconnect, this), &Record})) {}

void LinkClient::OnConnectResult(bool success) {
  m_ended = !success;
  PostOptionMsgEvent(ConnectMsg{success, m_type});
}

void LinkClient::OnDisconnect(DisconnectReason reason) {
  m_ended = true;
  PostOptionMsgEvent(DisconnectMsg{reason, m_type});
}

}  // namespace Tessaroc::Framework::Network
