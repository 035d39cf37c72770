#pragma once

#include "host/code/code_module.h"
#include "host/code/module_key.h"

/// The section of a module's image that holds the key of the headers and toolchain it was built with. The runtime reads
/// it before it runs any of the module's code, and refuses a module whose key differs from its own.
#define TESSAROC_MODULE_KEY_SECTION ".tessaroc.module_key"

/// Defines the entry of a module, and marks the module with the key of what it was built against. `describe` takes a
/// CodeModule&, and runs once in each application that loads it. Include this header in one file of the module only.
#define TESSAROC_CODE_MODULE(name, describe)                                                       \
  [[gnu::used, gnu::section(TESSAROC_MODULE_KEY_SECTION)]] static const char tessarocModuleKey[] = \
      TESSAROC_MODULE_KEY;                                                                         \
  extern "C" void TessarocModuleEntry(Host::CodeModule* module) {                                  \
    module->SetName(name);                                                                         \
    describe(*module);                                                                             \
  }
