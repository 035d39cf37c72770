#include "core/modules/framework_entry.h"

#include <utility>
#include <vector>

#include "base/global.h"

namespace Tessaroc::Framework {
namespace {

struct Registry {
  std::vector<std::shared_ptr<FrameworkModule>> modules;
};

auto& Modules() { return Global<Registry>().modules; }

/// A module may create another, or shut all down, from inside `visit`.
template <class Visit>
void ForEachModule(Visit visit) {
  for (size_t i = 0; i < Modules().size(); ++i) {
    const std::shared_ptr<FrameworkModule> module = Modules()[i];
    visit(*module);
  }
}

}  // namespace

void FrameworkEntry::Update(float elapseTime, float realElapseTime) {
  ForEachModule([=](FrameworkModule& module) { module.Update(elapseTime, realElapseTime); });
}

void FrameworkEntry::LateUpdate() {
  ForEachModule([](FrameworkModule& module) { module.LateUpdate(); });
}

void FrameworkEntry::ShutDown() {
  ForEachModule([](FrameworkModule& module) { module.Shutdown(); });
  std::exchange(Modules(), {}).clear();
}

FrameworkModule* FrameworkEntry::FindModule(const std::type_info& type) {
  for (const auto& module : Modules()) {
    if (typeid(*module) == type) return module.get();
  }
  return nullptr;
}

FrameworkModule& FrameworkEntry::CreateModule(Factory<FrameworkModule> factory) {
  const std::shared_ptr<FrameworkModule> module = factory();
  Modules().push_back(module);
  module->Init();
  return *module;
}

}  // namespace Tessaroc::Framework
