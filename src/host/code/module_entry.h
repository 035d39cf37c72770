#pragma once

#include "host/code/code_module.h"
#include "host/code/compiler_key.h"
#include "host/code/module_key.h"

/// The section of a module's image that holds its key: the key of the headers and the build it was compiled against,
/// a space, and what its own compiler states of itself. The runtime reads it before it runs any of the module's code,
/// and refuses a module whose key differs from its own.
#define TESSAROC_MODULE_KEY_SECTION ".tessaroc.module_key"
#define TESSAROC_FULL_MODULE_KEY TESSAROC_MODULE_KEY " " TESSAROC_COMPILER_KEY

/// Defines the entry of a module, and marks the module with the key of what it was built against. `describe` takes a
/// CodeModule&, and runs once in each application that loads it. Include this header in one file of the module only.
#define TESSAROC_CODE_MODULE(name, describe)                                                       \
  [[gnu::used, gnu::section(TESSAROC_MODULE_KEY_SECTION)]] static const char tessarocModuleKey[] = \
      TESSAROC_FULL_MODULE_KEY;                                                                    \
  extern "C" void TessarocModuleEntry(Host::CodeModule* module) {                                  \
    module->SetName(name);                                                                         \
    describe(*module);                                                                             \
  }
