#include "core/services/service_container.h"

#include "base/type_name.h"
#include "core/logging/logger.h"

namespace Tessaroc::ServiceLocation::Runtime {
namespace {

constexpr LazyLogger<"ServiceContainer"> kLog;

struct Locator {
  std::function<std::shared_ptr<ServiceContainer>()> provider;
};

}  // namespace

struct ServiceContainer::ServiceEntry {
  std::shared_ptr<void> Get() {
    if (!instance.object) instance = create();
    return instance.object;
  }

  const std::type_info& type;
  Key key;
  std::function<Instance()> create;
  Instance instance;
};

void ServiceContainer::Add(const std::type_info& type, const Key& key, std::function<Instance()> create) {
  if (Find(type, key)) {
    throw InvalidOperationError(
        Format("The service that type is \"{0}\" is already registed in container .", SimpleTypeName(type)));
  }
  m_registry.push_back(std::make_shared<ServiceEntry>(ServiceEntry{type, key, std::move(create)}));
}

void ServiceContainer::Remove(const std::type_info& type) { std::erase(m_registry, Find(type, {})); }

std::shared_ptr<ServiceContainer::ServiceEntry> ServiceContainer::Find(const std::type_info& type,
                                                                       const Key& key) const {
  for (const auto& entry : m_registry) {
    if (entry->type == type && entry->key == key) return entry;
  }
  return nullptr;
}

std::shared_ptr<void> ServiceContainer::GetInstance(const std::type_info& serviceType, const Key& key) {
  ThrowIfDisposed();
  if (const auto entry = Find(serviceType, key)) return entry->Get();
  kLog->Warn("The instance you want to get is not registed in the current container .");
  return nullptr;
}

std::vector<std::shared_ptr<void>> ServiceContainer::GetAllInstances(const std::type_info& serviceType) {
  ThrowIfDisposed();
  std::vector<std::shared_ptr<void>> all;
  for (const auto& entry : std::vector(m_registry)) {
    if (entry->type == serviceType) all.push_back(entry->Get());
  }
  return all;
}

void ServiceContainer::Dispose() {
  for (const auto& entry : std::vector(m_registry)) {
    if (entry->instance.disposable) entry->instance.disposable->Dispose();
  }
  m_registry.clear();
  m_disposed = true;
}

void ServiceContainer::ThrowIfDisposed() const {
  if (m_disposed) throw DisposedError(FullTypeName(typeid(ServiceContainer)));
}

void ServiceContainer::ThrowNotAssignable(const std::type_info& instance, const std::type_info& service) {
  throw InvalidOperationError(
      Format("The instance(name : {0}) is not assignable to the serviceType (name : {1}) reference.",
             SimpleTypeName(instance), SimpleTypeName(service)));
}

void ServiceLocator::SetLocatorProvider(std::function<std::shared_ptr<ServiceContainer>()> provider) {
  Global<Locator>().provider = std::move(provider);
}

std::shared_ptr<ServiceContainer> ServiceLocator::Current() {
  const auto& provider = Global<Locator>().provider;
  std::shared_ptr<ServiceContainer> current = provider ? provider() : nullptr;
  if (!current) throw InvalidOperationError("no service locator has been set");
  return current;
}

}  // namespace Tessaroc::ServiceLocation::Runtime
