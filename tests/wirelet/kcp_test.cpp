#include "wirelet/kcp/kcp.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <random>

#include "fixtures.h"

namespace WireletHelper {
namespace {

using Tessaroc::ToBytes;

/// One direction of a bad network: it drops, duplicates and reorders.
class LossyPath {
 public:
  explicit LossyPath(uint32_t seed) : m_random(seed) {}

  void Put(ByteView datagram) {
    const uint32_t luck = m_random() % 100;
    for (int copies = luck < 15 ? 0 : luck < 25 ? 2 : 1; copies > 0; --copies) {
      m_held.insert(m_held.begin() + m_random() % (m_held.size() + 1), ToBytes(datagram));
    }
  }

  /// Some stay behind, for later ones to overtake.
  std::vector<Bytes> TakeSome() {
    std::vector<Bytes> taken;
    for (; !m_held.empty() && m_random() % 16 != 0; m_held.pop_front()) taken.push_back(m_held.front());
    return taken;
  }

 private:
  std::minstd_rand m_random;
  std::deque<Bytes> m_held;
};

TEST(Kcp, CarriesAStreamToTheGoPeerAndBackOverABadPathAndAcrossTheWrap) {
  const KcpPeer peer;
  const int udp = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  const sockaddr_in address{AF_INET, htons(peer.port), {htonl(INADDR_LOOPBACK)}};
  ASSERT_EQ(connect(udp, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  LossyPath out(1), in(2);
  Kcp kcp(1, [&](ByteView datagram) { out.Put(datagram); });
  const Bytes sent = ToBytes(Noise(600'000));
  kcp.Send(sent);
  Bytes received;
  uint32_t now = UINT32_MAX - 300;
  for (int turn = 0; received.size() < sent.size() && turn < 100'000; ++turn, now += 3) {
    kcp.Update(now);
    for (const Bytes& datagram : out.TakeSome()) send(udp, datagram.data(), datagram.size(), 0);
    usleep(1000);
    uint8_t buffer[2048];
    for (ssize_t size; (size = recv(udp, buffer, sizeof buffer, 0)) > 0;) in.Put(ByteView(buffer, size));
    for (const Bytes& datagram : in.TakeSome()) EXPECT_TRUE(kcp.Input(datagram, now));
    kcp.Receive(received);
  }
  close(udp);
  EXPECT_TRUE(received == sent);
  EXPECT_LT(now, UINT32_MAX - 300);
}

/// An engine whose datagrams are noted by time and first command.
struct Watched {
  std::vector<uint32_t> TimesOf(uint8_t command, uint32_t until) {
    times.clear();
    for (watched = command; now < until; now += Kcp::kInterval) kcp.Update(now);
    return times;
  }

  void Hear(uint8_t command, uint16_t window, uint32_t number, uint32_t time = 0) {
    Bytes segment = {1, 0, 0, 0, command, 0};
    Tessaroc::AppendLittleEndian(segment, window);
    for (const uint32_t field : {time, number, 0u, 0u}) Tessaroc::AppendLittleEndian(segment, field);
    EXPECT_TRUE(kcp.Input(segment, now));
  }

  uint32_t now = 0;
  uint8_t watched = 0;
  std::vector<uint32_t> times;
  Kcp kcp{1, [this](ByteView datagram) {
            if (datagram[4] == watched) times.push_back(now);
          }};
};

TEST(Kcp, RepeatsWithADoublingTimeoutOrAfterTwoSkips) {
  Watched lost;
  lost.kcp.Send(Bytes(10));
  EXPECT_THAT(lost.TimesOf(81, 3100), ElementsAre(0, 210, 630, 1440, 3060));

  Watched skipped;
  skipped.kcp.Send(Bytes(3 * Kcp::kSegmentSize));
  EXPECT_THAT(skipped.TimesOf(81, 30), ElementsAre(0, 0, 0));
  skipped.Hear(82, 32, 1);
  EXPECT_THAT(skipped.TimesOf(81, 60), IsEmpty());
  skipped.Hear(82, 32, 2);
  EXPECT_THAT(skipped.TimesOf(81, 120), ElementsAre(60));
}

TEST(Kcp, ProbesAClosedWindowEverMoreRarely) {
  Watched end;
  end.Hear(84, 0, 0);
  end.kcp.Send(Bytes(10));
  const std::vector<uint32_t> asked = end.TimesOf(83, 700'000);
  EXPECT_EQ(asked.front(), 7020u);
  EXPECT_EQ(asked.back() - asked.end()[-2], 120'000u);
  EXPECT_THAT(end.TimesOf(81, 701'000), IsEmpty());
  end.Hear(83, 5, 0);
  EXPECT_EQ(end.TimesOf(84, 701'100).size(), 1u);
  EXPECT_EQ(end.TimesOf(81, 701'300).size(), 1u);
}

TEST(Kcp, RefusesMalformedDatagrams) {
  Kcp kcp(1, [](ByteView) {});
  const Bytes good = Hex("01 00 00 00 51 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 61");
  const std::pair<size_t, uint8_t> kDamage[] = {{0, 2}, {4, 80}, {4, 85}, {20, 2}, {23, 0xFF}};
  for (const auto& [offset, value] : kDamage) {
    Bytes bad = good;
    bad[offset] = value;
    EXPECT_FALSE(kcp.Input(bad, 0)) << offset;
  }
  EXPECT_FALSE(kcp.Input(ByteView(good).first(23), 0));
  Bytes received;
  EXPECT_TRUE(kcp.Input(good, 0) && kcp.Input(good, 0));
  kcp.Receive(received);
  EXPECT_EQ(received, Hex("61"));
}

}  // namespace
}  // namespace WireletHelper
