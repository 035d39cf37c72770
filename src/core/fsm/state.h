#pragma once

#include "base/type_name.h"
#include "base/value.h"
#include "core/logging/logger.h"

namespace Tessaroc::Core::FSM {

/// Whether a state object is with a machine or back in the factory.
enum class StateInternalCode { UN_KNOW, IN_USEING, NOT_IN_USEING };

/// A message that is routed through a machine. What its type means is the owner's business.
class IRoutedEventArgs {
 public:
  explicit IRoutedEventArgs(int eventType = 0) : m_eventType(eventType) {}
  virtual ~IRoutedEventArgs() = default;

  int EventType() const { return m_eventType; }
  void SetEventType(int eventType) { m_eventType = eventType; }

 private:
  int m_eventType;
};

template <class T = void>
struct RoutedEventArgs : IRoutedEventArgs {
  RoutedEventArgs(int eventType, T value) : IRoutedEventArgs(eventType), arg(std::move(value)) {}
  T arg;
};

template <>
struct RoutedEventArgs<void> : IRoutedEventArgs {
  using IRoutedEventArgs::IRoutedEventArgs;
};

/// A state of a machine whose owner is a T. Objects are pooled: Reset brings a reused one back to its initial values.
template <class T>
class State {
 public:
  virtual ~State() = default;

  StateInternalCode InternalCode() const { return m_internalCode; }
  void SetInternalCode(StateInternalCode code) { m_internalCode = code; }

  /// The owner of the machine that entered this state last.
  T* Target() const { return m_target; }
  void SetTarget(T* target) { m_target = target; }

  /// May be null.
  virtual ILogger* Logger() = 0;

  virtual void Enter(T& /*entity*/, const ValueList& /*args*/) { Trace("State : {0} is enter!"); }
  virtual void Execute(T& /*entity*/) {}
  virtual void Exit(T& /*entity*/) { Trace("State : {0} is exit!"); }
  /// True when it has handled the message.
  virtual bool OnMessage(T& /*entity*/, IRoutedEventArgs& /*eventArgs*/) { return false; }
  virtual void Reset() {}

 private:
  void Trace(std::string_view format) {
    if (ILogger* logger = Logger()) logger->DebugFormat(format, SimpleTypeName(typeid(*this)));
  }

  StateInternalCode m_internalCode = StateInternalCode::UN_KNOW;
  T* m_target = nullptr;
};

}  // namespace Tessaroc::Core::FSM
