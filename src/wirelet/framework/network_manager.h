#pragma once

#include <deque>
#include <vector>

#include "core/modules/framework_entry.h"
#include "wirelet/framework/network_client.h"
#include "wirelet/framework/trace.h"

namespace Tessaroc::Framework::Network {

/// The module framework's network: one TCP and one KCP connection, whose frames go to the game's processor. Each Update
/// writes one frame on each. Main thread only, except for the Enqueue operations.
class NetworkManager final : public FrameworkModule, private Trackable {
 public:
  void Init() override {}
  void Update(float elapseTime, float realElapseTime) override;
  /// Writes the trace to the logger "Network".
  void LateUpdate() override;
  /// Drops the queued frames and ends both connections; their callbacks run before it returns.
  void Shutdown() override;

  /// An earlier connection stays open, and what it receives is still dispatched.
  void StartTcpConnect(const std::string& host, int port);
  void StartKcpConnect(const std::string& host, int port);

  /// Ends the TCP connection only.
  void Disconnect();

  // A payload waits until there is a connection of its kind.
  void SendMessage(Bytes data) { m_tcp.sendQueue.push_back(std::move(data)); }
  void SendMessage(std::string_view /*fullName*/, Bytes data) { SendMessage(std::move(data)); }
  void SendKcpMessage(Bytes data) { m_kcp.sendQueue.push_back(std::move(data)); }

  /// For the game's processor, to trace an error reply.
  void OnErrorResponse(int code, std::string_view message) const;

  void EnqueueOptionMsg(const OptionMsg& msg) { m_optionQueue->Push(msg); }
  void EnqueueRecvMsg(Bytes data) { m_tcp.recvQueue->Push(std::move(data)); }
  void EnqueueKcpRecvMsg(Bytes data) { m_kcp.recvQueue->Push(std::move(data)); }

  const std::shared_ptr<NetworkClient>& Client() const { return m_tcp.client; }
  void SetClient(std::shared_ptr<NetworkClient> client) { m_tcp.client = std::move(client); }
  const std::shared_ptr<NetworkClient>& KcpClient() const { return m_kcp.client; }
  void SetKcpClient(std::shared_ptr<NetworkClient> client) { m_kcp.client = std::move(client); }

  const std::shared_ptr<IMsgProcesser>& MsgProcesser() const { return m_processer; }
  /// Must come before connecting.
  void SetMsgProcesser(std::shared_ptr<IMsgProcesser> processer) { m_processer = std::move(processer); }

  bool EnableProtoLog = false;  ///< For the game's processor to read.
  bool OutputTrace = true;

  // A disconnect comes with "Active", "Passive" or "Exception".
  Event<void()> onConnectSuccess;
  Event<void()> onConnectFailed;
  Event<void(const std::string& reason)> onDisconnect;
  Event<void()> onKcpConnectSuccess;
  Event<void()> onKcpConnectFailed;
  Event<void(const std::string& reason)> onKcpDisconnect;

 private:
  // The queues that the I/O thread fills are shared, because the game may keep a connection beyond the module's end.
  struct Channel {
    void TrySend();

    std::shared_ptr<NetworkClient> client;
    std::deque<Bytes> sendQueue;
    std::shared_ptr<LockedQueue<Bytes>> recvQueue = std::make_shared<LockedQueue<Bytes>>();
  };

  void Start(Channel& channel, std::shared_ptr<LinkClient> client, const std::string& host, int port);

  // These two return false when a callback has destroyed the module.
  bool ProcessOptionMsg();
  bool ProcessMsg(Channel& channel, size_t count);

  void OnConnect(bool success, EConnectType connectType) const;
  void OnDisconnect(DisconnectReason reason, EConnectType connectType) const;
  void TraceUpdate(Host::Clock::Date dataTime, ETracerLevel level, const std::string& context, const std::string& file,
                   int line) const;

  Channel m_tcp;
  Channel m_kcp;
  std::shared_ptr<LockedQueue<OptionMsg>> m_optionQueue = std::make_shared<LockedQueue<OptionMsg>>();
  std::shared_ptr<IMsgProcesser> m_processer;
  std::vector<std::shared_ptr<LinkClient>> m_started;
};

}  // namespace Tessaroc::Framework::Network
