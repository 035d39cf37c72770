#include "wirelet/kcp/kcp.h"

#include <algorithm>

namespace WireletHelper {
namespace {

using Tessaroc::Bytes;
using Tessaroc::ByteView;

constexpr uint32_t kShortestTimeout = 100;
constexpr uint32_t kLongestTimeout = 60'000;
constexpr uint32_t kFirstProbeWait = 7'000;
constexpr uint32_t kLongestProbeWait = 120'000;
constexpr uint32_t kSkipsBeforeResend = 2;

/// As it lies on the wire, which is little-endian like us.
struct Header {
  uint32_t conversation;
  uint8_t command;
  uint8_t fragment;
  uint16_t window;
  uint32_t time;
  uint32_t number;
  uint32_t firstMissing;
  uint32_t length;
};
static_assert(sizeof(Header) == Kcp::kHeaderSize);

}  // namespace

void Kcp::Send(ByteView bytes) {
  while (!bytes.empty()) {
    if (m_unsent.empty() || m_unsent.back().size() == kSegmentSize) m_unsent.emplace_back();
    const ByteView piece = bytes.first(std::min(bytes.size(), kSegmentSize - m_unsent.back().size()));
    Tessaroc::Append(m_unsent.back(), piece);
    bytes = bytes.subspan(piece.size());
  }
}

bool Kcp::Input(ByteView datagram, uint32_t now) {
  std::optional<Stamp> newestAck;
  while (datagram.size() >= kHeaderSize) {
    Header header;
    std::memcpy(&header, datagram.data(), kHeaderSize);
    const Command command{header.command};
    if (header.conversation != m_conversation || header.length > datagram.size() - kHeaderSize) break;
    if (command < Command::Push || command > Command::TellWindow) break;
    const Stamp stamp{header.number, header.time};

    m_remoteWindow = header.window;
    std::erase_if(m_inFlight, [&](const Segment& sent) { return Distance(sent.number, header.firstMissing) < 0; });
    if (command == Command::Push) Accept(stamp, datagram.subspan(kHeaderSize, header.length));
    if (command == Command::AskWindow) m_owesWindow = true;
    if (command == Command::Ack) {
      Acknowledge(stamp.number, stamp.time, now);
      if (!newestAck || Distance(stamp.number, newestAck->number) > 0) newestAck = stamp;
    }
    datagram = datagram.subspan(kHeaderSize + header.length);
  }
  if (newestAck) CountSkips(*newestAck);
  return datagram.empty();
}

void Kcp::Acknowledge(uint32_t number, uint32_t sentAt, uint32_t now) {
  if (Distance(now, sentAt) >= 0) MeasureRoundTrip(Distance(now, sentAt));
  std::erase_if(m_inFlight, [&](const Segment& sent) { return sent.number == number; });
}

// An acknowledgement of something sent before a segment's latest copy says nothing about that copy.
void Kcp::CountSkips(Stamp newestAck) {
  for (Segment& sent : m_inFlight) {
    if (Distance(sent.number, newestAck.number) < 0 && Distance(newestAck.time, sent.sentAt) >= 0) ++sent.skippedAcks;
  }
}

void Kcp::MeasureRoundTrip(int64_t milliseconds) {
  if (m_smoothedRoundTrip) {
    m_roundTripVariance = (3 * m_roundTripVariance + std::abs(milliseconds - *m_smoothedRoundTrip)) / 4;
    m_smoothedRoundTrip = (7 * *m_smoothedRoundTrip + milliseconds) / 8;
  } else {
    m_roundTripVariance = milliseconds / 2;
    m_smoothedRoundTrip = milliseconds;
  }
  const int64_t timeout = *m_smoothedRoundTrip + std::max<int64_t>(kInterval, 4 * m_roundTripVariance);
  m_timeout = std::clamp<int64_t>(timeout, kShortestTimeout, kLongestTimeout);
}

void Kcp::Accept(Stamp stamp, ByteView data) {
  const int32_t ahead = Distance(stamp.number, m_nextToReceive);
  if (ahead >= static_cast<int32_t>(kWindow)) return;
  // A repeat of an old segment is acknowledged too: it means that our first answer was lost.
  m_owedAcks.push_back(stamp);
  std::optional<Bytes>& slot = m_arrived[stamp.number % kWindow];
  if (ahead >= 0 && !slot) slot = Tessaroc::ToBytes(data);
  MoveArrivedToReady();
}

void Kcp::MoveArrivedToReady() {
  while (m_ready.size() < kWindow && m_arrived[m_nextToReceive % kWindow]) {
    m_ready.push_back(*std::exchange(m_arrived[m_nextToReceive++ % kWindow], std::nullopt));
  }
}

void Kcp::Receive(Bytes& to) {
  if (m_ready.size() == kWindow) m_owesWindow = true;
  while (!m_ready.empty()) {
    for (const Bytes& data : m_ready) Tessaroc::Append(to, data);
    m_ready.clear();
    MoveArrivedToReady();
  }
}

uint32_t Kcp::Update(uint32_t now) {
  const int32_t wait = m_nextFlush ? Distance(*m_nextFlush, now) : 0;
  if (wait <= 0 || wait > static_cast<int32_t>(kInterval)) {
    // Keeps the beat when the call is only a little late.
    const bool onTime = wait <= 0 && wait > -static_cast<int32_t>(kInterval);
    m_nextFlush = now + (onTime ? wait : 0) + kInterval;
    Flush(now);
  }
  return *m_nextFlush;
}

void Kcp::Flush(uint32_t now) {
  for (const Stamp stamp : m_owedAcks) Write(Command::Ack, stamp);
  m_owedAcks.clear();
  ProbeWindow(now);
  if (std::exchange(m_owesWindow, false)) Write(Command::TellWindow, {0, now});

  const uint32_t oldest = m_inFlight.empty() ? m_nextToSend : m_inFlight.front().number;
  while (!m_unsent.empty() && m_nextToSend - oldest < std::min(kWindow, m_remoteWindow)) {
    m_inFlight.push_back({m_nextToSend++, std::move(m_unsent.front())});
    m_unsent.pop_front();
  }
  for (Segment& segment : m_inFlight) {
    if (PrepareToSend(segment, now)) Write(Command::Push, {segment.number, now}, segment.data);
  }
  EndDatagram();
}

void Kcp::ProbeWindow(uint32_t now) {
  if (m_remoteWindow > 0) {
    m_probe.reset();
  } else if (!m_probe) {
    m_probe = {kFirstProbeWait, now + kFirstProbeWait};
  } else if (Distance(now, m_probe->due) >= 0) {
    const uint32_t wait = std::min(m_probe->wait + m_probe->wait / 2, kLongestProbeWait);
    m_probe = {wait, now + wait};
    Write(Command::AskWindow, {0, now});
  }
}

bool Kcp::PrepareToSend(Segment& segment, uint32_t now) const {
  if (segment.timeout == 0) {
    segment.timeout = m_timeout;
  } else if (now - segment.sentAt >= segment.timeout) {
    segment.timeout = std::min(2 * segment.timeout, kLongestTimeout);
  } else if (segment.skippedAcks < kSkipsBeforeResend) {
    return false;
  }
  segment.sentAt = now;
  segment.skippedAcks = 0;
  return true;
}

void Kcp::Write(Command command, Stamp stamp, ByteView data) {
  if (m_datagram.size() + kHeaderSize + data.size() > kMtu) EndDatagram();
  const Header header{.conversation = m_conversation,
                      .command = static_cast<uint8_t>(command),
                      .window = static_cast<uint16_t>(kWindow - m_ready.size()),
                      .time = stamp.time,
                      .number = stamp.number,
                      .firstMissing = m_nextToReceive,
                      .length = static_cast<uint32_t>(data.size())};
  Tessaroc::Append(m_datagram, {reinterpret_cast<const uint8_t*>(&header), kHeaderSize});
  Tessaroc::Append(m_datagram, data);
}

void Kcp::EndDatagram() {
  if (!m_datagram.empty()) m_output(m_datagram);
  m_datagram.clear();
}

}  // namespace WireletHelper
