#include "host/code/module_entry.h"

// A module that carries this build's key, as its macro would write it, but defines no entry.
[[gnu::used, gnu::section(TESSAROC_MODULE_KEY_SECTION)]] static const char key[] = TESSAROC_FULL_MODULE_KEY;

extern "C" void TessarocModuleEnter(Host::CodeModule* module) { module->SetName("Unentered"); }
