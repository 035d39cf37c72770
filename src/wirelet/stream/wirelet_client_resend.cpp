/*
 * Sends a request again when its deadline passes without an answer. CheckWaitingRequest takes the
 * oldest waiting request, clears the other traffic and starts TryResendRequest, which runs the
 * connect handler, waits for the connection and has Resend put the request back on the waiting
 * list with a new deadline. While m_resend is running, no further request is checked. The filter
 * and the connect handler may end the client, so a LifeToken is tested after each of them.
 */
#include "wirelet/codec/packet_builder.h"
#include "wirelet/stream/wirelet_client.h"

namespace WireletHelper {

namespace Clock = Host::Clock;
using Tessaroc::LifeToken;
using Tessaroc::LoggerModule::Runtime::Level;

void WireletClient::EnableRetrySend(Action connectHandler, RetrySendProtoFilter retryFilter, int retryMaxTime,
                                    double retryInterval) {
  m_retry = {true, std::move(connectHandler), std::move(retryFilter), retryMaxTime, retryInterval};
}

Clock::Date WireletClient::NewDeadline() const { return Clock::Local() + Clock::FromSeconds(m_retry.interval); }

void WireletClient::CheckWaitingRequest() {
  if (!m_retry.enabled || m_waitingRequests.empty() || m_resend.IsRunning()) return;
  const std::shared_ptr<ProtoRequest> request = m_waitingRequests.front();
  if (!request->Deadline || *request->Deadline > Clock::Local()) return;
  kLog->DebugFormat("消息包:{0} 已超时, Deadline:{1}", request->SequenceID,
                    Clock::DateText(*request->Deadline, "%H:%M:%S"));
  // Off the list before ClearMsgQueue runs, because that recycles the requests still listed and
  // this one is needed for the resend.
  m_waitingRequests.pop_front();

  const LifeToken life = Life();
  if (m_retry.filter(request->Protos)) return kLog->DebugFormat("消息包:{0} 已被过滤, 放弃重发", request->SequenceID);
  if (!life) return;
  ClearMsgQueue();
  // With maxTimes 3, a request is resent at RetryCount 0, 1 and 2, and given up at 3.
  if (request->RetryCount >= m_retry.maxTimes) return GiveUp(*request);

  kLog->DebugFormat("尝试重发消息包:{0}", request->SequenceID);
  const Host::RoutineHandle resend = Host::StartDetached(TryResendRequest(request));
  // The routine calls the connect handler, so the client may be gone once StartDetached returns;
  // its member may then no longer be written.
  if (life) m_resend = resend;
}

void WireletClient::GiveUp(const ProtoRequest& request) {
  kLog->DebugFormat("消息包:{0} 重试次数达到上限:{1}次, 放弃重发", request.SequenceID, request.RetryCount);
  if (kLog->IsEnabled(Level::Debug)) {
    for (const RawProto& proto : request.Protos) kLog->DebugFormat("放弃重发的消息:{0}", proto.ProtoLog());
  }
  Evt_RetryCancel();
}

Host::Routine WireletClient::TryResendRequest(std::shared_ptr<ProtoRequest> request) {
  if (!m_retry.connectHandler) {
    kLog->WarnFormat("未设置重连回调, 放弃重发消息. 消息SequenceId:{0}", request->SequenceID);
    co_return;
  }
  const LifeToken life = Life();
  kLog->Debug("等待重连回调执行...");
  m_retry.connectHandler();
  kLog->Debug("重连回调执行完毕");
  if (!life || !Inited()) co_return;
  co_await WaitReconnection();
  Resend(std::move(request));
}

Host::Routine WireletClient::WaitReconnection() const {
  const bool gated = m_useGate;
  // Looks again every 500 ms, so a finished reconnection may be noticed about that much late. With
  // a gate, a connection alone is not enough: the handshake must be complete too.
  while (!Connected() || (gated && !m_handShakeComplete)) {
    const Clock::Duration due = Clock::Monotonic() + std::chrono::milliseconds(500);
    while (Clock::Monotonic() < due) co_await Host::NextFrame();
    kLog->Debug(gated ? "等待重连Gate..." : "等待重连...");
  }
}

void WireletClient::Resend(std::shared_ptr<ProtoRequest> request) {
  if (IsKnown(m_packetType)) {
    PacketBuilder packet(m_packetType, *request);
    Transmit(packet);
  }
  kLog->DebugFormat("消息包:{0} 已重新发送", request->SequenceID);
  // Unlike the other traffic lines, this one ignores the game's filter.
  if (EnableProtoLog && kLog->IsEnabled(Level::Info)) {
    std::string lines;
    for (const RawProto& proto : request->Protos) {
      lines +=
          Tessaroc::Format("[{0}][ReSend sequenceId={1}] {2}", ProtocolType(), request->SequenceID, proto.ProtoLog());
    }
    kLog->Info(lines);
  }

  ++request->RetryCount;
  request->Deadline = NewDeadline();
  m_waitingRequests.push_back(std::move(request));
}

}  // namespace WireletHelper
