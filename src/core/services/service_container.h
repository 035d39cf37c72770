#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/errors.h"

namespace Tessaroc {

/// A service that wants to be told when its container is disposed.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace Tessaroc

namespace Tessaroc::ServiceLocation::Runtime {

/// Services by type and optional key; no key and the empty key are different. An instance is made at its first lookup
/// and kept. After Dispose, all but Dispose and Unregister throw DisposedError. Main thread only.
class ServiceContainer {
 public:
  using Key = std::optional<std::string>;

  /// Throws when the instance is absent or no TService, or when the registration exists.
  template <class TService, class T>
  void Register(const Key& key, const std::shared_ptr<T>& instance) {
    ThrowIfDisposed();
    if (!instance) throw ArgumentNullError("instance");
    const auto service = std::dynamic_pointer_cast<TService>(instance);
    if (!service) ThrowNotAssignable(typeid(*instance), typeid(TService));
    Register<TService>(key, [service] { return service; });
  }

  /// A function that gives nothing is asked again at the next lookup.
  template <class TService>
  void Register(const Key& key, std::function<std::shared_ptr<TService>()> create) {
    ThrowIfDisposed();
    if (!create) throw ArgumentNullError("create");
    Add(typeid(TService), key, [create = std::move(create)]() -> Instance {
      const std::shared_ptr<TService> service = create();
      if constexpr (std::is_polymorphic_v<TService>) return {service, dynamic_cast<IDisposable*>(service.get())};
      return {service, nullptr};
    });
  }

  /// Removes the registration without a key, and does not dispose its instance.
  template <class TService>
  void Unregister() {
    Remove(typeid(TService));
  }

  /// Null, with a warning, for a service that is not registered.
  template <class TService>
  std::shared_ptr<TService> GetInstance(const Key& key = {}) {
    return std::static_pointer_cast<TService>(GetInstance(typeid(TService), key));
  }
  std::shared_ptr<void> GetInstance(const std::type_info& serviceType, const Key& key = {});
  std::shared_ptr<void> GetService(const std::type_info& serviceType) { return GetInstance(serviceType); }

  /// Under every key, in the order of registration.
  template <class TService>
  std::vector<std::shared_ptr<TService>> GetAllInstances() {
    std::vector<std::shared_ptr<TService>> all;
    for (const auto& each : GetAllInstances(typeid(TService))) all.push_back(std::static_pointer_cast<TService>(each));
    return all;
  }
  std::vector<std::shared_ptr<void>> GetAllInstances(const std::type_info& serviceType);

  /// Disposes the instances that were looked up. If one throws, the container stays open.
  void Dispose();
  bool IsDisposed() const { return m_disposed; }

 private:
  struct Instance {
    std::shared_ptr<void> object;
    IDisposable* disposable = nullptr;
  };
  struct ServiceEntry;

  void Add(const std::type_info& type, const Key& key, std::function<Instance()> create);
  void Remove(const std::type_info& type);
  std::shared_ptr<ServiceEntry> Find(const std::type_info& type, const Key& key) const;
  void ThrowIfDisposed() const;
  [[noreturn]] static void ThrowNotAssignable(const std::type_info& instance, const std::type_info& service);

  std::vector<std::shared_ptr<ServiceEntry>> m_registry;
  bool m_disposed = false;
};

/// The process's current container. Main thread only.
class ServiceLocator {
 public:
  static void SetLocatorProvider(std::function<std::shared_ptr<ServiceContainer>()> provider);

  /// Throws InvalidOperationError when there is none.
  static std::shared_ptr<ServiceContainer> Current();
};

}  // namespace Tessaroc::ServiceLocation::Runtime
