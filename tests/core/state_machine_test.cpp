/*
 * Checks the order in which a state machine enters, runs, leaves and reuses its states. Each state
 * writes to its owner's story, so one string records the full sequence of calls. States come from
 * a factory shared by all machines with the same owner type, which is why one machine can take a
 * state that another has left.
 */
#include "core/fsm/state_machine.h"

#include <gmock/gmock.h>

#include "support/test_app.h"

namespace Tessaroc::Core::FSM {
namespace {

struct Owner : IFSMOwner<> {
  StateMachine<Owner> machine{*this};
  std::string story;
  Action onExecute;
};

template <char Letter>
struct Step : State<Owner> {
  ILogger* Logger() override { return nullptr; }
  void Enter(Owner& owner, const ValueList& args) override { owner.story += Format("+{0}{1} ", Letter, args.size()); }
  void Exit(Owner& owner) override { owner.story += Format("-{0} ", Letter); }
  void Execute(Owner& owner) override {
    owner.onExecute();
    // Uses a member after the callback, so the state must still exist even if the callback dropped
    // it.
    owner.story += Format("{0}{1} ", Letter, ++runs);
  }
  /// Takes the message of its letter, and passes one for 'r' on as one for 'a'.
  bool OnMessage(Owner& owner, RoutedMessage& message) override {
    owner.story += Format("?{0}{1} ", Letter, static_cast<char>(message->EventType()));
    if (message->EventType() == 'r') message = std::make_unique<RoutedEventArgs<int>>('a', 7);
    return message->EventType() == Letter;
  }
  void Reset() override { runs = 0; }

  int runs = 0;
};

class Machine : public testing::Test {
 protected:
  Testing::TestApp app;
  Owner owner;
  StateMachine<Owner>& machine = owner.machine;
};

TEST_F(Machine, TheGlobalStateComesFirst) {
  machine.SetCurrentState<Step<'a'>>();
  machine.SetGlobalState<Step<'g'>>();
  machine.Update();
  RoutedMessage forGlobal = std::make_unique<RoutedEventArgs<>>('g');
  RoutedMessage forNobody = std::make_unique<RoutedEventArgs<>>('x');
  RoutedMessage replaced = std::make_unique<RoutedEventArgs<>>('r');
  EXPECT_TRUE(machine.HandleMessage(forGlobal));
  EXPECT_FALSE(machine.HandleMessage(forNobody));
  EXPECT_TRUE(machine.HandleMessage(replaced));
  // The global state takes 'g' alone, both states are offered 'x', and 'r' is replaced by the
  // global state, so the current one sees 'a' and accepts it. The caller's pointer then holds the
  // replacement.
  EXPECT_EQ(owner.story, "+a0 +g0 g1 a1 ?gg ?gx ?ax ?gr ?aa ");
  const auto* reply = dynamic_cast<RoutedEventArgs<int>*>(replaced.get());
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->arg, 7);
}

TEST_F(Machine, RevertingKeepsTheFieldsWhileThePoolResetsThem) {
  machine.SetCurrentState<Step<'a'>>();
  const auto first = machine.CurrentState();
  machine.Update();
  machine.ChangeState<Step<'b'>>({1, 2});
  EXPECT_EQ(first->internalCode, StateInternalCode::NOT_IN_USEING);
  machine.RevertToPreviousState();
  EXPECT_EQ(first->internalCode, StateInternalCode::IN_USEING);
  machine.Update();
  // The state is in use again after the revert, so the factory has to supply a different object.
  EXPECT_NE(FSMStatesFactory<Owner>::CreateState<Step<'a'>>(), first);

  machine.ChangeState<Step<'b'>>();
  machine.ChangeState<Step<'a'>>();
  machine.Update();
  EXPECT_EQ(machine.CurrentState(), first);
  // Reverting brings back the same object with its run count, hence a2. Changing by type takes it
  // from the pool, which resets it first, hence the final a1.
  EXPECT_EQ(owner.story, "+a0 a1 -a +b2 -b +a0 a2 -a +b0 -b +a0 a1 ");
}

TEST_F(Machine, AStateOutlivesBeingDroppedInsideItsOwnExecute) {
  machine.SetCurrentState<Step<'a'>>();
  owner.onExecute = [&] {
    // After two changes the running state is neither current nor previous, and clearing the
    // factory drops it there too. The closing a1 shows that it was kept alive until its Execute
    // returned.
    machine.ChangeState<Step<'b'>>();
    machine.ChangeState<Step<'c'>>();
    FSMStatesFactory<Owner>::Clear();
  };
  machine.Update();
  EXPECT_EQ(owner.story, "+a0 -a +b0 -b +c0 a1 ");
}

TEST_F(Machine, MisuseThrows) {
  EXPECT_THROW(machine.ChangeState<Step<'a'>>(), NullReferenceError);
  machine.SetCurrentState<Step<'a'>>();
  EXPECT_THROW(machine.ChangeState(StateType<Owner>()), ArgumentNullError);
  machine.ChangeState<Step<'b'>>();
  Owner other;
  // This takes over the state that the first machine had left, so that machine no longer has a
  // previous state to return to.
  other.machine.SetCurrentState<Step<'a'>>();
  EXPECT_THROW(machine.RevertToPreviousState(), InvalidOperationError);
}

}  // namespace
}  // namespace Tessaroc::Core::FSM
