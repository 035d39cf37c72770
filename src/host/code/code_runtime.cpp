#include "host/code/code_runtime.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <list>
#include <ranges>

#include "base/crypto.h"
#include "base/text.h"

namespace Host::CodeRuntime {
namespace {

using Tessaroc::ByteView;
using Tessaroc::Format;
using Tessaroc::FormatError;
using Tessaroc::IoError;
namespace Crypto = Tessaroc::Crypto;

struct Loaded {
  std::list<CodeModule> modules;
};

/// The descriptor stays open for good: the loader knows an image by its path, and would mistake a later one that got
/// the same number for it.
std::string PathInMemory(ByteView image) {
  const int descriptor = memfd_create("code-module", MFD_CLOEXEC);
  if (descriptor < 0) throw IoError(Format("cannot hold a code module: {0}", std::strerror(errno)));
  while (!image.empty()) {
    const ssize_t written = write(descriptor, image.data(), image.size());
    if (written < 0) throw IoError(Format("cannot hold a code module: {0}", std::strerror(errno)));
    image = image.subspan(written);
  }
  return Format("/proc/self/fd/{0}", descriptor);
}

void* Open(ByteView image) {
  // No Global, because loaded code outlives the application.
  static std::map<std::string, void*> librariesByDigest;
  void*& library = librariesByDigest[Tessaroc::ToHex(Crypto::Digest(Crypto::Hash::Sha256, image))];
  if (!library) library = dlopen(PathInMemory(image).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) throw FormatError(Format("cannot load a code module: {0}", dlerror()));
  return library;
}

}  // namespace

const CodeModule& Load(ByteView image) {
  const auto entry = reinterpret_cast<int (*)(int, CodeModule*)>(dlsym(Open(image), "TessarocModuleEntry"));
  if (!entry) throw FormatError("the code module has no entry");
  CodeModule module;
  if (const int abi = entry(kModuleAbi, &module); abi != kModuleAbi) {
    throw FormatError(Format("the code module was built for ABI {0}, and this is ABI {1}", abi, kModuleAbi));
  }
  return Tessaroc::Global<Loaded>().modules.emplace_back(std::move(module));
}

const CodeModule& Load(ByteView image, std::string_view address) {
  try {
    return Load(image);
  } catch (const FormatError& error) {
    throw FormatError(Format("{0}: {1}", address, error.what()));
  }
}

const CodeModule& Module(std::string_view name) {
  for (const CodeModule& module : Tessaroc::Global<Loaded>().modules | std::views::reverse) {
    if (module.Name() == name) return module;
  }
  throw Tessaroc::KeyNotFoundError(Format("no code module is named {0}", name));
}

const std::list<CodeModule>& Modules() { return Tessaroc::Global<Loaded>().modules; }

int AddMetadata(ByteView image, MetadataMode /*mode*/) { return image.empty() ? 1 : 0; }

}  // namespace Host::CodeRuntime
