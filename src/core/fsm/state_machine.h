#pragma once

#include <concepts>
#include <memory>

#include "core/fsm/states_factory.h"

namespace Tessaroc::Core::FSM {

/// `IFSMOwner<>` marks every type that owns a machine; `IFSMOwner<T>` is an owner that also exposes it.
template <class T = void>
class IFSMOwner;

template <>
class IFSMOwner<void> {
 protected:
  ~IFSMOwner() = default;
};

/// Runs a current and an optional global state for its owner, who calls Update every frame. A state may change the
/// state from inside any of its operations, and lives until that returns. Main thread only.
template <class T>
class StateMachine {
 public:
  using StatePtr = std::shared_ptr<State<T>>;

  explicit StateMachine(T& owner) : m_pOwner(owner) {
    // Here rather than as a constraint, since an owner names its machine's type before it is complete.
    static_assert(std::derived_from<T, IFSMOwner<>> && std::constructible_from<T>,
                  "an owner is marked as one and has a parameterless constructor");
  }

  StatePtr& CurrentState() { return m_pCurrentState; }
  StatePtr& PreviousState() { return m_pPreviousState; }
  StatePtr& GlobalState() { return m_pGlobalState; }

  /// Enters a state without leaving the old one. An absent type changes nothing.
  void SetCurrentState(StatePtr state) { Enter(m_pCurrentState, std::move(state), {}); }
  void SetCurrentState(StateType<T> stateType) {
    if (stateType) SetCurrentState(States::CreateState(stateType));
  }
  template <class V>
  void SetCurrentState() {
    SetCurrentState(StateType<T>::template Of<V>());
  }

  void SetGlobalState(StatePtr state) { Enter(m_pGlobalState, std::move(state), {}); }
  void SetGlobalState(StateType<T> stateType) {
    if (stateType) SetGlobalState(States::CreateState(stateType));
  }
  template <class V>
  void SetGlobalState() {
    SetGlobalState(StateType<T>::template Of<V>());
  }

  /// The state that is left goes back to the factory before its Exit.
  void ChangeState(StatePtr pNewState, const ValueList& args = {}) {
    const StatePtr left = m_pCurrentState;
    States::ReturnState(left);
    m_pPreviousState = left;
    if (!left) throw NullReferenceError("the machine has no current state to leave");
    left->Exit(m_pOwner);
    Enter(m_pCurrentState, std::move(pNewState), args);
  }
  void ChangeState(StateType<T> type, const ValueList& args = {}) { ChangeState(States::CreateState(type), args); }
  template <class V>
  void ChangeState(const ValueList& args = {}) {
    ChangeState(StateType<T>::template Of<V>(), args);
  }

  /// Enters the very object that was left last, without a Reset. Throws when another machine has taken it meanwhile.
  void RevertToPreviousState() {
    const StatePtr& previous = m_pPreviousState;
    if (previous && previous != m_pCurrentState && previous->internalCode == StateInternalCode::IN_USEING) {
      throw InvalidOperationError("the previous state is in use elsewhere");
    }
    ChangeState(previous);
  }

  void Update() {
    if (const StatePtr global = m_pGlobalState) global->Execute(m_pOwner);
    if (const StatePtr current = m_pCurrentState) current->Execute(m_pOwner);
  }

  /// The current state sees only what the global one has not handled, in the form that the global one left it.
  bool HandleMessage(RoutedMessage& msg) {
    if (const StatePtr global = m_pGlobalState; global && global->OnMessage(m_pOwner, msg)) return true;
    const StatePtr current = m_pCurrentState;
    return current && current->OnMessage(m_pOwner, msg);
  }

 private:
  using States = FSMStatesFactory<T>;

  void Enter(StatePtr& slot, StatePtr state, const ValueList& args) {
    slot = state;
    if (!state) throw NullReferenceError("the state to enter is absent");
    States::Claim(state);
    state->SetTarget(&m_pOwner);
    state->Enter(m_pOwner, args);
  }

  T& m_pOwner;
  StatePtr m_pCurrentState;
  StatePtr m_pPreviousState;
  StatePtr m_pGlobalState;
};

/// An owner that exposes its machine.
template <class T>
class IFSMOwner : public IFSMOwner<> {
 public:
  virtual ~IFSMOwner() = default;

  virtual StateMachine<T>& FSM() = 0;
  /// Sets the first current and global states.
  virtual void InitializeFSM() = 0;
  virtual void Update() = 0;
  virtual bool HandleMessage(RoutedMessage& msg) = 0;
};

}  // namespace Tessaroc::Core::FSM
