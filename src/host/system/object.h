#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <typeinfo>

#include "base/trackable.h"

namespace Host {

/// The base of scenes, scene objects, components and assets. Each has one owner; everyone else holds a Ref.
class Object : public Tessaroc::Trackable {
 public:
  virtual ~Object() = default;

  /// Never 0 and never reused.
  int64_t Id() const { return m_id; }

 protected:
  Object();

 private:
  int64_t m_id;
};

namespace Detail {
[[noreturn]] void ThrowDeadRef(bool wasSet);
}

/// A pointer that tests false once its target is destroyed. Going through it then throws NullReferenceError.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ref(U* target)
      : m_target(target), m_life(target ? target->Life() : Tessaroc::LifeToken()) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : m_target(other.Get()), m_life(other.Life()) {}

  explicit operator bool() const { return static_cast<bool>(m_life); }

  /// Null once the target is destroyed.
  T* Get() const { return m_life ? m_target : nullptr; }
  T& operator*() const {
    if (!m_life) Detail::ThrowDeadRef(m_life.Identity() != nullptr);
    return *m_target;
  }
  T* operator->() const { return &**this; }

  /// Empty unless the target is a U.
  template <class U>
  Ref<U> As() const {
    return dynamic_cast<U*>(Get());
  }

  /// By identity, which outlasts the target, so a Ref is a sound key. For "is it gone", test the Ref itself.
  bool operator==(const Ref& other) const { return m_life == other.m_life; }
  bool operator==(std::nullptr_t) const = delete;

  const Tessaroc::LifeToken& Life() const { return m_life; }

 private:
  T* m_target = nullptr;
  Tessaroc::LifeToken m_life;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace Host

template <class T>
struct std::hash<Host::Ref<T>> {
  size_t operator()(const Host::Ref<T>& ref) const { return std::hash<const void*>()(ref.Life().Identity()); }
};
