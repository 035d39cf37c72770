#include "host/code/module_entry.h"

// A module built against these headers by another compiler, as its key says.
[[gnu::used, gnu::section(TESSAROC_MODULE_KEY_SECTION)]] static const char key[] =
    TESSAROC_MODULE_KEY " cc 1.0, C++ 1L";

extern "C" void TessarocModuleEntry(Host::CodeModule* module) { module->SetName("Foreign"); }
