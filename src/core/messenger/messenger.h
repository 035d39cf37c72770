#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "base/errors.h"
#include "base/event.h"

namespace Tessaroc::Core::MessengerSystem {

enum class MessengerMode { RequireListener, DontRequireListener };

class ListenerException : public Error {
 public:
  using Error::Error;
};

class BroadcastException : public Error {
 public:
  using Error::Error;
};

template <class... Args>
using Callback = Delegate<void(Args...)>;

/// Holds no ids: each id is defined by the code that broadcasts it.
class MessengerEventDef {
 public:
  MessengerEventDef() = delete;
};

/// The process's hub of typed messages. All listeners and broadcasts of an id must spell the same plain argument types:
///
///   Messenger::AddListener<uint64_t>(1001, {this, &Lobby::OnConnected});
///   Messenger::Broadcast<uint64_t>(1001, sessionId);
///
/// A broadcast calls the listeners that were there when it began. Main thread only.
class Messenger {
  /// Keeps the compiler from guessing a signature, which would turn a literal 1 into the wrong one.
  template <class T>
  using Spelled = std::type_identity_t<T>;

 public:
  template <class... Args>
  static void AddListener(int eventType, Spelled<Callback<Args...>> handler) {
    std::shared_ptr<void>& listeners = PrepareToAdd(eventType, SignatureOf<Args...>(), static_cast<bool>(handler));
    if (!handler) return;
    if (!listeners) listeners = std::make_shared<Listeners<Args...>>();
    static_cast<Listeners<Args...>*>(listeners.get())->Add(std::move(handler));
  }

  /// Removes the last equal listener, if there is one. Throws for an id without listeners.
  template <class... Args>
  static void RemoveListener(int eventType, const Spelled<Callback<Args...>>& handler) {
    auto* listeners = static_cast<Listeners<Args...>*>(
        PrepareToRemove(eventType, SignatureOf<Args...>(), static_cast<bool>(handler)));
    listeners->Remove(handler);
    if (listeners->Empty()) Drop(eventType);
  }

  template <class... Args>
  static void Broadcast(int eventType, const Spelled<Args>&... args,
                        MessengerMode mode = MessengerMode::DontRequireListener) {
    if (void* listeners = PrepareToBroadcast(eventType, SignatureOf<Args...>(), mode)) {
      (*static_cast<Listeners<Args...>*>(listeners))(args...);
    }
  }

  static void MarkAsPermanent(int eventType);

  /// Removes the ids that are marked as permanent, not the others.
  static void Cleanup();

  static BroadcastException CreateBroadcastSignatureException(int eventType);

 private:
  template <class... Args>
  using Listeners = Event<void(Args...)>;

  struct Signature {
    const std::type_info* type;
    size_t arity;
  };
  struct Table;

  template <class... Args>
  static Signature SignatureOf() {
    static_assert(sizeof...(Args) <= 3 && (std::is_same_v<Args, std::decay_t<Args>> && ...));
    return {&typeid(void(Args...)), sizeof...(Args)};
  }

  static std::shared_ptr<void>& PrepareToAdd(int eventType, Signature signature, bool hasHandler);
  static void* PrepareToRemove(int eventType, Signature signature, bool hasHandler);
  static void* PrepareToBroadcast(int eventType, Signature signature, MessengerMode mode);
  static void Drop(int eventType);
};

}  // namespace Tessaroc::Core::MessengerSystem
