#include "host/code/code_module.h"

// A module that forgot its TESSAROC_CODE_MODULE line.
void Describe(Host::CodeModule& module) { module.AddClass<int>(); }
