/*
 * Checks that the listeners of an id share one signature and that the id is free again once its
 * last listener has gone. The registry is static, so both tests build a TestApp before touching
 * it. Totals and strings collected by the listeners show which of them ran.
 */
#include "core/messenger/messenger.h"

#include <gmock/gmock.h>

#include "support/test_app.h"

namespace Tessaroc::Core::MessengerSystem {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Messenger, AnIdHasOneSignatureAndGoesWithItsLastListener) {
  Testing::TestApp app;
  uint64_t sum = 0;
  const Callback<uint64_t> add = [&](uint64_t value) { sum += value; };
  Messenger::AddListener<uint64_t>(1, add);
  Messenger::AddListener<uint64_t>(1, add);
  EXPECT_THAT(
      [] { Messenger::AddListener<int>(1, [](int) {}); },
      ThrowsMessage<ListenerException>(HasSubstr("type Callback`1 and listener being added has type Callback`1")));
  EXPECT_THROW(Messenger::RemoveListener(1, [] {}), ListenerException);
  EXPECT_THROW((Messenger::Broadcast<uint64_t, int>(1, 5, 5)), BroadcastException);

  Messenger::Broadcast<uint64_t>(1, 5);
  Messenger::RemoveListener<uint64_t>(1, add);
  // One of the two equal registrations is left, so 100 is added once: 5 + 5 + 100 = 110.
  Messenger::Broadcast<uint64_t>(1, 100, MessengerMode::RequireListener);
  Messenger::RemoveListener<uint64_t>(1, add);
  Messenger::Broadcast(1);
  EXPECT_EQ(sum, 110u);
  EXPECT_THROW(Messenger::Broadcast(1, MessengerMode::RequireListener), BroadcastException);
  EXPECT_THROW(Messenger::RemoveListener<uint64_t>(1, add), ListenerException);
}

TEST(Messenger, CleanupRemovesTheMarkedIdsEvenInMidBroadcast) {
  Testing::TestApp app;
  std::string heard;
  Messenger::AddListener(5, &Messenger::Cleanup);
  Messenger::AddListener(5, [&] { heard += "5"; });
  Messenger::AddListener(6, [&] { heard += "6"; });
  Messenger::MarkAsPermanent(5);
  // The first 5 runs Cleanup, which drops id 5, yet that broadcast still reaches its second
  // listener; the next 5 finds nobody, and 6 still answers.
  for (const int id : {5, 5, 6}) Messenger::Broadcast(id);
  EXPECT_EQ(heard, "56");
}

}  // namespace
}  // namespace Tessaroc::Core::MessengerSystem
