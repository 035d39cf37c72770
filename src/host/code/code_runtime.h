#pragma once

#include <boost/describe/enum.hpp>
#include <list>

#include "base/bytes.h"
#include "host/code/code_module.h"

/// Loads code while the application runs.
namespace Host::CodeRuntime {

/// Runs the code in `image`, a shared object, so pass only bytes that have been verified. It is never unloaded; a
/// second load of the same bytes only calls its entry again. Throws FormatError for what is no module, and, before
/// any of its code runs, IncompatibleModuleError (a FormatError) for a module whose key differs from this build's:
/// built against other headers or another build of the libraries, or compiled by another compiler.
const CodeModule& Load(Tessaroc::ByteView image);

/// The same, with the FormatError beginning with `address`, the module's file: "Game.so: the code module has no entry".
const CodeModule& Load(Tessaroc::ByteView image, std::string_view address);

/// The key of the headers and of the build of the libraries, which a module carries before the part that its compiler
/// states, as "g++ 12.2.0, C++ 202002L".
std::string_view Key();

/// The address given to Load() for the loaded module whose image holds `address`, or null. Safe in a signal handler:
/// it takes no lock and allocates nothing.
const char* ModuleAt(const void* address);

/// The module of that name which was loaded last. Throws KeyNotFoundError when there is none.
const CodeModule& Module(std::string_view name);

/// In the order of loading.
const std::list<CodeModule>& Modules();

BOOST_DEFINE_ENUM_CLASS(MetadataMode, Consistent, SuperSet)

/// Native code needs no supplementary metadata, so the image is only checked. Returns 0, or 1 for an empty image.
int AddMetadata(Tessaroc::ByteView image, MetadataMode mode);

}  // namespace Host::CodeRuntime
