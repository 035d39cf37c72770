/*
 * Runs two steps as coroutines: warming up shaders, and loading metadata and code modules from
 * JSON lists of addresses. Both wait on asset handles and pass them to Loaded, which turns a
 * failed load into a throw, so a caller sees the first failure as an exception from the awaited
 * routine. ToLoadDLL walks its two lists through ForEachListed and notes each finished stage in
 * process-wide flags, so a later call skips what is done.
 */
#include "boot/boot.h"

#include "core/logging/xlog.h"
#include "host/code/code_runtime.h"
#include "host/content/stowables.h"
#include "host/gfx/shader.h"
#include "host/system/console.h"
#include "shell/hot_update/hot_manager.h"

// What Boot does between the update and the hand-over. A missing or malformed asset throws.
namespace Boot {
namespace {

using Framework::Debug::XLog;
using Host::FileAsset;
using Host::Routine;
using Host::Console::Log;
using Tessaroc::Format;
using Use = void (*)(const std::string& address, Tessaroc::ByteView image);

// Each flag is set only after its whole list went through. If the second list throws, the next
// call skips the metadata but starts the module list again at its first entry.
struct LoadedLists {
  bool _isAotLoaded = false;
  bool _isLoadedDll = false;
};

// The reference points into the handle's result, so the handle must be kept for as long as the
// asset is used.
template <class T>
T& Loaded(const Host::Handle<Host::Ref<T>>& handle, std::string_view key) {
  if (!handle.Succeeded()) throw Tessaroc::IoError(Format("cannot load {0}: {1}", key, handle.Error()));
  return *handle.Result();
}

// The address is taken by value because the coroutine still needs it after its first suspension,
// when a caller's temporary would be gone.
Routine ForEachListed(std::string listAddress, Use use) {
  const Host::ScopedHandle list = Host::Stowables::Load<FileAsset>(listAddress);
  co_await Host::Finished(&list);
  const auto entries = Tessaroc::DataNode::Parse(Loaded(list, listAddress).Text(), listAddress).Items();
  for (const Tessaroc::DataNode& entry : entries) {
    // One image at a time is loaded, used and released, which keeps the order of the list. The
    // bytes given to use are a view into this asset and must not be kept past the call.
    const Host::ScopedHandle image = Host::Stowables::Load<FileAsset>(entry.Text());
    co_await Host::Finished(&image);
    use(entry.Text(), Loaded(image, entry.Text()).Bytes());
  }
}

void AddMetadata(const std::string& address, Tessaroc::ByteView image) {
  constexpr auto kMode = Host::CodeRuntime::MetadataMode::SuperSet;
  // A refused image is logged and the walk goes on, so the metadata stage counts as loaded even
  // then.
  if (const int code = Host::CodeRuntime::AddMetadata(image, kMode); code != 0) {
    XLog::Error(Format("[module] cannot add the metadata {0} mode:{1} ret:{2}", address, kMode, code));
  }
}

void LoadModule(const std::string& address, Tessaroc::ByteView image) { Host::CodeRuntime::Load(image, address); }

}  // namespace

Routine Boot::WarmUpShader() {
  Log("[module] Boot.WarmUpShader");
  if (!Framework::Resource::HotUpdate::HotManager::Instance()->CanUpdate()) co_return;
  Log("[module] start load shader variant");
  // A plain handle rather than a ScopedHandle, since the variants have to outlive this routine.
  const auto loading = Host::Stowables::Load<Host::ShaderVariants>("all_shader");
  co_await Host::Finished(loading);
  const Host::ShaderVariants& variants = Loaded(loading, "all_shader");
  Log("load shader variant name = " + variants.Name());
  variants.WarmUp();
  Log("warmed shader variant name = " + variants.Name());
  Log("[module] end load shader variant");
}

Routine Boot::ToLoadDLL(Tessaroc::Action onLoadComplete) {
  LoadedLists& loaded = Tessaroc::Global<LoadedLists>();
  XLog::Info(
      Format("[module] start ToLoadDLL _isAotLoaded:{0} _isLoadedDll:{1}", loaded._isAotLoaded, loaded._isLoadedDll));
  // Nothing is left to load, but the caller still gets its callback.
  if (loaded._isLoadedDll) co_return onLoadComplete();
  if (!loaded._isAotLoaded) co_await ForEachListed("aot_list.json", &AddMetadata);
  loaded._isAotLoaded = true;
  co_await ForEachListed("hotfix_list.json", &LoadModule);
  loaded._isLoadedDll = true;
  XLog::Info(
      Format("[module] end ToLoadDLL _isAotLoaded:{0} _isLoadedDll:{1}", loaded._isAotLoaded, loaded._isLoadedDll));
  onLoadComplete();
}

}  // namespace Boot
