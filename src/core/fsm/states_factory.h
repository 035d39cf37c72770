#pragma once

#include <deque>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "base/type_registry.h"
#include "core/fsm/state.h"

namespace Tessaroc::Core::FSM {

/// A state class as a value. A default one is absent.
template <class T>
struct StateType {
  template <std::derived_from<State<T>> V>
  static StateType Of() {
    return {&typeid(V), &Construct<V, State<T>>};
  }

  explicit operator bool() const { return type != nullptr; }

  const std::type_info* type = nullptr;
  Factory<State<T>> make = nullptr;
};

/// Pools the states of all machines whose owner is a T, by exact class. Main thread only.
template <class T>
class FSMStatesFactory {
 public:
  using StatePtr = std::shared_ptr<State<T>>;

  /// The oldest returned object of the class, after its Reset, or else a new one.
  static StatePtr CreateState(StateType<T> type) {
    if (!type) throw ArgumentNullError("type");
    const auto& queue = Queues()[*type.type];
    const bool reused = !queue.empty();
    const StatePtr state = reused ? queue.front() : StatePtr(type.make());
    if (reused) state->Reset();
    Claim(state);
    return state;
  }

  template <std::derived_from<State<T>> V>
  static std::shared_ptr<V> CreateState() {
    return std::static_pointer_cast<V>(CreateState(StateType<T>::template Of<V>()));
  }

  static void ReturnState(const StatePtr& state) {
    if (!state) return;
    Claim(state);
    Queues()[typeid(*state)].push_back(state);
    state->internalCode = StateInternalCode::NOT_IN_USEING;
  }

  /// Marks a state as in use and takes it out of its queue, so that nobody else is handed it.
  static void Claim(const StatePtr& state) {
    std::erase(Queues()[typeid(*state)], state);
    state->internalCode = StateInternalCode::IN_USEING;
  }

  static void Clear() { Queues().clear(); }

 private:
  struct Pool {
    std::unordered_map<std::type_index, std::deque<StatePtr>> mDic;
  };
  static auto& Queues() { return Global<Pool>().mDic; }
};

}  // namespace Tessaroc::Core::FSM
