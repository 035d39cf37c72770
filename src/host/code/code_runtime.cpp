#include "host/code/code_runtime.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <list>
#include <ranges>

#include "base/crypto.h"
#include "base/text.h"
#include "host/code/detail/elf_section.h"
#include "host/code/module_entry.h"

namespace Host::CodeRuntime {
namespace {

using Tessaroc::ByteView;
using Tessaroc::Format;
using Tessaroc::FormatError;
using Tessaroc::IncompatibleModuleError;
using Tessaroc::IoError;
namespace Crypto = Tessaroc::Crypto;

struct Loaded {
  std::list<CodeModule> modules;
};

/// Where a loaded image lies in memory, for a signal handler to read: fixed in size, filled before it counts.
struct Span {
  uintptr_t low = 0, high = 0;
  char name[64] = {};
};
constexpr size_t kLargestSpanCount = 64;
// No Global, since a signal handler reads them, and loaded code outlives the application.
std::array<Span, kLargestSpanCount> spans;
std::atomic<size_t> spanCount = 0;

int MeasureSpan(dl_phdr_info* info, size_t, void* wanted) {
  auto& [path, span] = *static_cast<std::pair<const std::string*, Span*>*>(wanted);
  if (!info->dlpi_name || info->dlpi_name != *path) return 0;
  span->low = UINTPTR_MAX;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    span->low = std::min<uintptr_t>(span->low, info->dlpi_addr + segment.p_vaddr);
    span->high = std::max<uintptr_t>(span->high, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
  }
  return 1;
}

void RecordSpan(const std::string& path, std::string_view name) {
  Span span;
  std::pair<const std::string*, Span*> wanted(&path, &span);
  dl_iterate_phdr(&MeasureSpan, &wanted);
  name.copy(span.name, sizeof span.name - 1);
  const size_t count = spanCount.load();
  if (span.high == 0 || count == kLargestSpanCount) return;
  spans[count] = span;
  spanCount.store(count + 1);
}

/// The key carried by the image; stops at the first byte that is not printable.
std::optional<std::string> KeyOf(ByteView image) {
  const auto section = Detail::FindElfSection(image, TESSAROC_MODULE_KEY_SECTION);
  if (!section) return std::nullopt;
  const std::string_view text = Tessaroc::AsText(*section);
  const auto end = std::ranges::find_if(text, [](unsigned char c) { return !std::isprint(c); });
  return std::string(text.begin(), end);
}

void CheckKey(ByteView image) {
  const std::optional<std::string> key = KeyOf(image);
  if (!key) throw FormatError("the code module has no entry");
  if (*key == TESSAROC_FULL_MODULE_KEY) return;
  const auto space = std::min(key->find(' '), key->size());
  const std::string_view headers(key->data(), space);
  if (headers != TESSAROC_MODULE_KEY) {
    throw IncompatibleModuleError(
        Format("the code module was built against other headers or another build of the libraries: its module key is "
               "{0}, and this build's is {1}",
               headers.empty() ? "(none)" : headers, TESSAROC_MODULE_KEY));
  }
  throw IncompatibleModuleError(Format("the code module was compiled by {0}, and this build by {1}",
                                       key->substr(std::min(space + 1, key->size())), TESSAROC_COMPILER_KEY));
}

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

void* Open(ByteView image, std::string_view address) {
  // No Global, because loaded code outlives the application.
  static std::map<std::string, void*> librariesByDigest;
  void*& library = librariesByDigest[Tessaroc::ToHex(Crypto::Digest(Crypto::Hash::Sha256, image))];
  if (library) return library;
  CheckKey(image);
  const std::string path = PathInMemory(image);
  library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) throw FormatError(Format("cannot load a code module: {0}", dlerror()));
  RecordSpan(path, address.empty() ? std::string_view("a code module") : address);
  return library;
}

const CodeModule& Enter(ByteView image, std::string_view address) {
  const auto entry = reinterpret_cast<void (*)(CodeModule*)>(dlsym(Open(image, address), "TessarocModuleEntry"));
  if (!entry) throw FormatError("the code module has no entry");
  CodeModule module;
  entry(&module);
  return Tessaroc::Global<Loaded>().modules.emplace_back(std::move(module));
}

}  // namespace

std::string_view Key() { return TESSAROC_MODULE_KEY; }

const char* ModuleAt(const void* address) {
  const auto place = reinterpret_cast<uintptr_t>(address);
  for (size_t i = 0, count = spanCount.load(); i < count; ++i) {
    if (spans[i].low <= place && place < spans[i].high) return spans[i].name;
  }
  return nullptr;
}

const CodeModule& Load(ByteView image) { return Enter(image, {}); }

const CodeModule& Load(ByteView image, std::string_view address) {
  const auto named = [&](const std::exception& error) { return Format("{0}: {1}", address, error.what()); };
  try {
    return Enter(image, address);
  } catch (const IncompatibleModuleError& error) {
    throw IncompatibleModuleError(named(error));
  } catch (const FormatError& error) {
    throw FormatError(named(error));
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
