#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "base/trackable.h"

namespace Tessaroc {

template <class Signature>
class Delegate;
template <class Signature>
class Event;

/// A callback that can be compared, and so removed from an Event again.
///
///   Delegate<void(int)> a = &FreeFunction;          // equal to any other made from that function
///   Delegate<void(int)> b{this, &Panel::OnSize};    // equal to any other with that target and method
///   Delegate<void(int)> c = [](int) {};             // equal to its own copies
///   Delegate<void(int)> d{this, [this](int) {}};    // the same, but tied to the life of `this`
///
/// A target that is Trackable, or given as a shared or weak pointer, is held weakly. Calling an empty delegate or one
/// whose target is gone does nothing and gives a default result. A delegate may be overwritten while it runs.
template <class Result, class... Args>
class Delegate<Result(Args...)> {
 public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}

  template <class Function>
  requires(!std::same_as<Function, Delegate> && std::is_invocable_r_v<Result, Function&, Args...>)
      Delegate(Function function) {
    if constexpr (std::is_constructible_v<bool, Function> && !std::is_empty_v<Function>) {
      if (!static_cast<bool>(function)) return;
    }
    Bind(NoTarget{}, std::move(function));
  }

  template <class Target, class Function>
  Delegate(Target* target, Function function) {
    if constexpr (std::derived_from<Target, Trackable>) {
      Bind(TrackedTarget<Target>{target, target->Life()}, std::move(function));
    } else {
      static_assert(std::is_member_function_pointer_v<Function>, "only a Trackable can bound a lambda's life");
      Bind(PlainTarget<Target>{target}, std::move(function));
    }
  }

  template <class Target, class Function>
  Delegate(std::weak_ptr<Target> target, Function function) {
    Bind(SharedTarget<Target>{std::move(target)}, std::move(function));
  }

  template <class Target, class Function>
  Delegate(const std::shared_ptr<Target>& target, Function function)
      : Delegate(std::weak_ptr<Target>(target), std::move(function)) {}

  explicit operator bool() const { return m_callable != nullptr; }

  Result operator()(Args... args) const {
    const std::shared_ptr<Callable> running = m_callable;
    return running ? running->Call(std::forward<Args>(args)...) : Result();
  }

  bool operator==(const Delegate& other) const {
    return m_callable == other.m_callable || (m_callable && other.m_callable && m_callable->Equals(*other.m_callable));
  }

 private:
  friend class Event<Result(Args...)>;

  struct Callable {
    virtual ~Callable() = default;
    virtual Result Call(Args... args) = 0;
    virtual bool Equals(const Callable& other) const = 0;
  };

  struct NoTarget {
    bool Lock() const { return true; }
    bool operator==(const NoTarget&) const = default;
  };

  template <class T>
  struct PlainTarget {
    T* object;
    T* Lock() const { return object; }
    bool operator==(const PlainTarget&) const = default;
  };

  template <class T>
  struct TrackedTarget {
    T* object;
    LifeToken life;
    T* Lock() const { return life ? object : nullptr; }
    bool operator==(const TrackedTarget&) const = default;
  };

  template <class T>
  struct SharedTarget {
    std::weak_ptr<T> object;
    std::shared_ptr<T> Lock() const { return object.lock(); }
    bool operator==(const SharedTarget& other) const {
      return !object.owner_before(other.object) && !other.object.owner_before(object);
    }
  };

  template <class Target, class Function>
  struct Bound final : Callable {
    Bound(Target boundTarget, Function boundFunction)
        : target(std::move(boundTarget)), function(std::move(boundFunction)) {}

    Result Call(Args... args) override {
      const auto locked = target.Lock();
      if (!locked) return Result();
      if constexpr (std::is_member_function_pointer_v<Function>) {
        return static_cast<Result>(((*locked).*function)(std::forward<Args>(args)...));
      } else {
        return static_cast<Result>(function(std::forward<Args>(args)...));
      }
    }

    bool Equals(const Callable& other) const override {
      if constexpr (std::is_class_v<Function>) {
        return false;
      } else {
        const auto* same = dynamic_cast<const Bound*>(&other);
        return same && same->target == target && same->function == function;
      }
    }

    [[no_unique_address]] Target target;
    Function function;
  };

  template <class Target, class Function>
  void Bind(Target target, Function function) {
    // Through the base's pointer, so that each binding does not instantiate a control block of its own.
    m_callable.reset(static_cast<Callable*>(new Bound<Target, Function>(std::move(target), std::move(function))));
  }

  std::shared_ptr<Callable> m_callable;
};

using Action = Delegate<void()>;

}  // namespace Tessaroc
