#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "base/bytes.h"

namespace WireletHelper {

/// One end of a KCP conversation: a reliable byte stream over datagrams, in stream mode and without congestion control.
/// It touches no socket and no clock; times are milliseconds that may wrap. Not thread-safe.
class Kcp {
 public:
  static constexpr size_t kMtu = 1400;
  static constexpr size_t kHeaderSize = 24;
  static constexpr size_t kSegmentSize = kMtu - kHeaderSize;
  /// In segments, for sending and for receiving.
  static constexpr uint32_t kWindow = 32;
  static constexpr uint32_t kInterval = 30;

  /// Is given each datagram, valid during the call, and must not call back.
  using Output = std::function<void(Tessaroc::ByteView)>;

  Kcp(uint32_t conversation, Output output) : m_conversation(conversation), m_output(std::move(output)) {}

  /// How far `later` lies after `earlier`, across a wrap.
  static int32_t Distance(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

  void Send(Tessaroc::ByteView bytes);

  /// Segments that are queued, or sent and not yet acknowledged.
  size_t WaitingCount() const { return m_unsent.size() + m_inFlight.size(); }
  uint32_t RemoteWindow() const { return m_remoteWindow; }

  /// False when the datagram is malformed or foreign; its segments before that point still count.
  bool Input(Tessaroc::ByteView datagram, uint32_t now);

  /// Appends the bytes that have arrived in order.
  void Receive(Tessaroc::Bytes& to);

  /// Flushes when that is due, and returns the time at which to be called next.
  uint32_t Update(uint32_t now);

  /// Writes the acknowledgements, new segments and repeats that are pending.
  void Flush(uint32_t now);

 private:
  enum class Command : uint8_t { Push = 81, Ack = 82, AskWindow = 83, TellWindow = 84 };

  struct Segment {
    uint32_t number;
    Tessaroc::Bytes data;
    uint32_t sentAt = 0;
    uint32_t timeout = 0;  ///< 0 until it is first sent.
    uint32_t skippedAcks = 0;
  };

  struct Stamp {
    uint32_t number;
    uint32_t time;
  };

  struct Probe {
    uint32_t wait;
    uint32_t due;
  };

  void Acknowledge(uint32_t number, uint32_t sentAt, uint32_t now);
  void CountSkips(Stamp newestAck);
  void MeasureRoundTrip(int64_t milliseconds);
  void Accept(Stamp stamp, Tessaroc::ByteView data);
  void MoveArrivedToReady();

  void ProbeWindow(uint32_t now);
  bool PrepareToSend(Segment& segment, uint32_t now) const;
  void Write(Command command, Stamp stamp, Tessaroc::ByteView data = {});
  void EndDatagram();

  const uint32_t m_conversation;
  const Output m_output;
  Tessaroc::Bytes m_datagram;
  std::optional<uint32_t> m_nextFlush;

  std::deque<Tessaroc::Bytes> m_unsent;
  std::deque<Segment> m_inFlight;
  uint32_t m_nextToSend = 0;
  uint32_t m_remoteWindow = kWindow;
  std::optional<Probe> m_probe;
  std::optional<int64_t> m_smoothedRoundTrip;
  int64_t m_roundTripVariance = 0;
  uint32_t m_timeout = 200;

  std::optional<Tessaroc::Bytes> m_arrived[kWindow];  // By number modulo the window.
  std::vector<Tessaroc::Bytes> m_ready;
  std::vector<Stamp> m_owedAcks;
  uint32_t m_nextToReceive = 0;
  bool m_owesWindow = false;
};

}  // namespace WireletHelper
