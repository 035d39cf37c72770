#include "host/code/code_module.h"

// A module built for another version of the host.
extern "C" int TessarocModuleEntry(int, Host::CodeModule*) { return Host::kModuleAbi + 1; }
