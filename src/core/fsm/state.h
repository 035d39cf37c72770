#pragma once

#include <memory>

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

/// How a message travels through a machine: a state may read it, change it, or put another message in its place, which
/// the states after it then see. The sender builds it, and reads what is left of it afterwards.
using RoutedMessage = std::unique_ptr<IRoutedEventArgs>;

/// A state of a machine whose owner is a T. Objects are pooled: Reset brings a reused one back to its initial values.
template <class T>
class State {
 public:
  virtual ~State() = default;

  /// The owner of the machine that entered this state last.
  T* Target() const { return mTarget; }
  void SetTarget(T* target) { mTarget = target; }

  /// May be null.
  virtual ILogger* Logger() = 0;

  virtual void Enter(T& /*entity*/, const ValueList& /*args*/) { Trace("State : {0} is enter!"); }
  virtual void Execute(T& /*entity*/) {}
  virtual void Exit(T& /*entity*/) { Trace("State : {0} is exit!"); }
  /// True when it has handled the message.
  virtual bool OnMessage(T& /*entity*/, RoutedMessage& /*eventArgs*/) { return false; }
  virtual void Reset() {}

  /// Where the factory stands with this object: set by the factory, read by anyone.
  StateInternalCode internalCode = StateInternalCode::UN_KNOW;

 private:
  void Trace(std::string_view format) {
    if (ILogger* logger = Logger()) logger->DebugFormat(format, SimpleTypeName(typeid(*this)));
  }

  T* mTarget = nullptr;
};

}  // namespace Tessaroc::Core::FSM
