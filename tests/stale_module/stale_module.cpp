#include "host/code/module_entry.h"

// A module built against other headers: it carries a key that no build of these makes.
[[gnu::used, gnu::section(TESSAROC_MODULE_KEY_SECTION)]] static const char staleKey[] = "0123456789abcdef";

extern "C" void TessarocModuleEntry(Host::CodeModule* module) { module->SetName("Stale"); }
