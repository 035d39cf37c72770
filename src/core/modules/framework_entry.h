#pragma once

#include <concepts>
#include <memory>
#include <typeinfo>

#include "base/type_registry.h"

namespace Tessaroc::Framework {

/// A service that FrameworkEntry makes on first use and drives every frame.
class FrameworkModule {
 public:
  virtual ~FrameworkModule() = default;

  virtual void Init() = 0;
  /// With the scaled and the unscaled frame time, in seconds.
  virtual void Update(float elapseTime, float realElapseTime) = 0;
  virtual void LateUpdate() = 0;
  virtual void Shutdown() = 0;

 protected:
  FrameworkModule() = default;
};

/// Owns the modules and calls them in the order of their creation, at shutdown too. The launcher drives it; without
/// one, the game does. Main thread only.
class FrameworkEntry {
 public:
  /// The module of exactly this type, valid until ShutDown. A new one is listed before its Init runs.
  template <std::derived_from<FrameworkModule> T>
  static T& GetModule() {
    FrameworkModule* found = FindModule(typeid(T));
    return static_cast<T&>(found ? *found : CreateModule(&Construct<T, FrameworkModule>));
  }

  static void Update(float elapseTime, float realElapseTime);
  static void LateUpdate();
  static void ShutDown();

 private:
  static FrameworkModule* FindModule(const std::type_info& type);
  static FrameworkModule& CreateModule(Factory<FrameworkModule> factory);
};

}  // namespace Tessaroc::Framework
