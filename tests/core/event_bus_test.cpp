/*
 * Broadcasts numbered events through AOTEventManager and checks what the listeners receive and
 * when a warning is logged. A call without argument arrives as no payload, an empty list as an
 * empty list, and a single value, even a default one, as a list of one.
 */
#include <gmock/gmock.h>

#include "core/events/aot_event_manager.h"
#include "support/test_app.h"

namespace Framework::Utils {
namespace {

using Tessaroc::Value;
using Tessaroc::ValueList;
using testing::ElementsAre;
using Bus = AOTEventManager;

TEST(EventBus, KeepsAbsentEmptyAndSinglePayloadsApart) {
  std::vector<Bus::Payload> heard;
  Testing::TestApp app;
  Bus::AddListener(19, [&](const Bus::Payload& payload) { heard.push_back(payload); });
  Bus::BroadCast(19);
  Bus::BroadCast(19, ValueList{});
  Bus::BroadCast(19, Value());
  Bus::BroadCast(19, "start");
  Bus::BroadCast(19, ValueList{"fail", 5});
  EXPECT_THAT(heard, ElementsAre(std::nullopt, ValueList{}, ValueList(1), ValueList{"start"}, ValueList{"fail", 5}));
}

TEST(EventBus, WarnsOnlyOfAnEmptyChainAndOfAnUnknownId) {
  Testing::TestApp app;
  int calls = 0;
  Bus::Handler once;
  // Each run removes one of the two registrations, so both broadcasts together make two calls, and
  // the later RemoveListener finds nothing and warns.
  once = [&](const Bus::Payload&) {
    ++calls;
    Bus::RemoveListener(1, once);
  };
  Bus::AddListener(1, once);
  Bus::AddListener(1, once);
  Bus::BroadCast(1);
  Bus::BroadCast(1);
  EXPECT_EQ(calls, 2);

  Bus::RemoveListener(1, once);
  // An empty handler leaves event 5 without a function, so its broadcast warns.
  Bus::AddListener(5, {});
  Bus::BroadCast(5);
  EXPECT_THAT(app.Lines(Host::Console::Kind::Warning),
              ElementsAre("移除监听错误，事件1没有对应的委托", "广播事件错误，事件5没处理函数"));
}

}  // namespace
}  // namespace Framework::Utils
