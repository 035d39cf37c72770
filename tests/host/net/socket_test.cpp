#include "host/net/socket.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include "base/locked_queue.h"
#include "support/loopback.h"
#include "support/test_app.h"

namespace Host {
namespace {

struct Heard final : Socket::Listener {
  void OnConnected() override { news.Push("connected"); }
  void OnConnectFailed(const std::string&) override { news.Push("connect failed"); }
  void OnReceived(Tessaroc::ByteView) override { news.Push("received"); }
  void OnReceiveFailed(const std::string&) override { news.Push("receive failed"); }
  void OnSendFailed(const std::string&) override { news.Push("send failed"); }

  std::string Next(Testing::TestApp& app) {
    return app.StepUntil([&] { return news.Size() > 0; }) ? *news.TryPop() : "nothing";
  }

  Tessaroc::LockedQueue<std::string> news;
};

TEST(Socket, TriesEachAddressAndMayOutliveTheApplication) {
  Testing::TestApp app;
  const int listener = Testing::Loopback::Listen();
  const auto heard = std::make_shared<Heard>();
  const auto socket = Socket::ConnectTcp({"127.0.0.2", "127.0.0.1"}, Testing::Loopback::PortOf(listener), heard);
  EXPECT_EQ(heard->Next(app), "connected");
  app.Restart();
  socket->Send(Tessaroc::AsBytes("late"));
  close(listener);
}

TEST(Socket, ADatagramToNobodyFailsTheReceive) {
  Testing::TestApp app;
  const auto heard = std::make_shared<Heard>();
  const auto socket = Socket::ConnectUdp("127.0.0.2", Testing::Loopback::FreePort(), heard);
  ASSERT_EQ(heard->Next(app), "connected");
  socket->Send(Tessaroc::AsBytes("anyone?"));
  EXPECT_EQ(heard->Next(app), "receive failed");
}

}  // namespace
}  // namespace Host
