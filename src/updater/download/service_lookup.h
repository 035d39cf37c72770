#pragma once

#include "base/type_name.h"
#include "core/services/service_container.h"
#include "host/system/object.h"

// The download services are components, which their scene object owns. The service container only watches them.
namespace Tessaroc::AppUpdaterLib::Runtime::Download {

struct ComponentWatch {
  LifeToken life;

  void operator()(const void*) const {}
};

template <class Service>
void RegisterService(const Host::Ref<Host::Object>& component) {
  const std::shared_ptr<Service> watched(&dynamic_cast<Service&>(*component), ComponentWatch{component.Life()});
  ServiceLocation::Runtime::ServiceLocator::Current()->Register<Service>(std::nullopt, watched);
}

/// False for null, or once its component is destroyed.
template <class Service>
bool Lives(const std::shared_ptr<Service>& service) {
  const auto* watch = std::get_deleter<ComponentWatch>(service);
  return service && (!watch || watch->life);
}

/// Null when none is registered, or its component is destroyed.
template <class Service>
std::shared_ptr<Service> FindService() {
  for (const auto& service : ServiceLocation::Runtime::ServiceLocator::Current()->GetAllInstances<Service>()) {
    if (Lives(service)) return service;
  }
  return nullptr;
}

template <class Service>
std::shared_ptr<Service> RequireService() {
  if (auto service = FindService<Service>()) return service;
  throw NullReferenceError("there is no " + SimpleTypeName(typeid(Service)));
}

/// A service taken earlier, such as the one a batch of downloads started on, which stays in use even when another is
/// registered meanwhile. Throws as RequireService once its component is destroyed.
template <class Service>
Service& Held(const std::shared_ptr<Service>& service) {
  if (Lives(service)) return *service;
  throw NullReferenceError("the " + SimpleTypeName(typeid(Service)) + " in use is destroyed");
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Download
