/*
 * Checks events and delegates where listeners are added twice, or change or destroy what is
 * calling them.
 */
#include "base/event.h"

#include <gmock/gmock.h>

namespace Tessaroc {
namespace {

struct Listener : Trackable {
  Listener(std::string& heard, char letter) : heard(heard), letter(letter) {}
  void Hear() { heard += letter; }

  std::string& heard;
  char letter;
};

TEST(Event, KeepsDuplicatesAndRemovesTheLastEqualOne) {
  std::string heard;
  Listener a(heard, 'a'), b(heard, 'b');
  const Action lambda = [&] { heard += 'l'; };
  Event<void()> event;
  // The list is a, l, b, a. Removing a takes the last one, so the first call writes "alb"; without
  // the lambda the second writes "ab".
  for (const Action& each : {Action{&a, &Listener::Hear}, lambda, Action{&b, &Listener::Hear}, {&a, &Listener::Hear}}) {
    event.Add(each);
  }

  EXPECT_TRUE(event.Remove({&a, &Listener::Hear}));
  // The same text, but another lambda with its own type, so it equals none.
  EXPECT_FALSE(event.Remove([&] { heard += 'l'; }));
  event();
  EXPECT_TRUE(event.Remove(Action(lambda)));
  event();
  EXPECT_EQ(heard, "albab");
}

TEST(Event, ListenersMayRemoveAndDestroyOneAnotherAndTheEvent) {
  std::string heard;
  auto event = std::make_unique<Event<void()>>();
  auto destroyed = std::make_unique<Listener>(heard, 'd');
  auto released = std::make_shared<Listener>(heard, 's');
  Listener removed(heard, 'r'), added(heard, 'n');
  // The call under way keeps to the list it began with: the removed listener still hears it, the
  // added one does not, and the destroyed ones are skipped.
  event->Add([&] {
    event->Remove({&removed, &Listener::Hear});
    event->Add({&added, &Listener::Hear});
    destroyed.reset();
    released.reset();
    event.reset();
  });
  event->Add({destroyed.get(), &Listener::Hear});
  event->Add({released, &Listener::Hear});
  event->Add({&removed, &Listener::Hear});

  (*event)();
  EXPECT_EQ(heard, "r");
}

TEST(Delegate, MayBeOverwrittenWhileItRuns) {
  Delegate<std::string()> delegate;
  // A hundred characters do not fit inside the string object, so text must outlive the assignment
  // on the heap.
  delegate = [&delegate, text = std::string(100, 'x')] {
    delegate = nullptr;
    return text;
  };
  EXPECT_EQ(delegate(), std::string(100, 'x'));
  // An empty delegate returns a default value.
  EXPECT_EQ(delegate(), "");
}

}  // namespace
}  // namespace Tessaroc
