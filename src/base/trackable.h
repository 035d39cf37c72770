#pragma once

#include <atomic>
#include <memory>

namespace Tessaroc {

/// Tells whether a Trackable still lives, without keeping it alive. A default token watches nothing and tests false.
class LifeToken {
 public:
  LifeToken() = default;

  explicit operator bool() const { return m_alive && m_alive->load(std::memory_order_relaxed); }
  bool operator==(const LifeToken&) const = default;

  /// Stays the same, and is given to no other object, for as long as this token exists.
  const void* Identity() const { return m_alive.get(); }

 private:
  friend class Trackable;
  std::shared_ptr<std::atomic<bool>> m_alive;
};

/// A base for objects whose end others must notice: a Delegate bound to one is skipped once it is gone.
/// To hold an object against destruction on another thread, use shared_ptr instead.
class Trackable {
 public:
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;

  const LifeToken& Life() const { return m_life; }
  bool IsAlive() const { return static_cast<bool>(m_life); }

 protected:
  Trackable() { m_life.m_alive = std::make_shared<std::atomic<bool>>(true); }
  ~Trackable() { EndLife(); }

  /// Makes the object count as gone ahead of its destructor.
  void EndLife() { m_life.m_alive->store(false, std::memory_order_relaxed); }

 private:
  LifeToken m_life;
};

}  // namespace Tessaroc
