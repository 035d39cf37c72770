#include "host/code/module_entry.h"
#include "host/scene/component.h"

namespace Crashing {

/// Reads through a null pointer on its first frame.
class Crasher final : public Host::Component {
  void OnFirstFrame() override {
    volatile int* const nowhere = nullptr;
    *nowhere = 1;
  }
};

void Describe(Host::CodeModule& module) { module.AddType<Crasher, Host::Component>(); }

}  // namespace Crashing

TESSAROC_CODE_MODULE("Crashing", Crashing::Describe)
