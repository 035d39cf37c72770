#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/scene/asset.h"
#include "host/system/main_thread.h"

struct zip;

namespace Host {

/// Work on a bundle that is polled. It is done at the start of the next frame.
template <class Result>
struct BundleRequest {
  bool IsDone() const { return done; }

  bool done = false;
  Result result;
};

/// Runs `work` at the start of the next frame, even when nobody holds the request any more, and only then marks the
/// request done, so that whoever `work` calls sees it still pending.
template <class Work>
auto RunNextFrame(Work work) {
  const auto request = std::make_shared<BundleRequest<decltype(work())>>();
  MainThread::Post([request, work] {
    request->result = work();
    request->done = true;
  });
  return request;
}

/// An open zip file of named assets. Each is read on first use. Destroying the bundle destroys them, while copies of
/// its templates live on.
///
/// An asset is found by its path in the bundle or by its file name, with or without the extension, ignoring case. What
/// an asset refers to is looked for in its own bundle, then in the other open ones, then in the built-in resources.
class Bundle final : public Object {
 public:
  /// Null for a file that is missing or no bundle.
  static std::unique_ptr<Bundle> Open(const std::string& path);
  static std::shared_ptr<BundleRequest<std::unique_ptr<Bundle>>> OpenAsync(std::string path);

  /// From the newest open bundle that has an asset of that name.
  static Ref<Asset> LoadFromAny(const std::string& name);

  ~Bundle() override;

  const std::vector<std::string>& AssetPaths() const { return m_paths; }
  bool Contains(std::string_view name) const;

  /// Empty when there is no such asset, or, after an exception entry, when it is damaged.
  Ref<Asset> Load(std::string_view name);
  std::vector<Ref<Asset>> LoadAll();

  /// As Load, but a missing or damaged asset throws.
  Asset& Read(std::string_view name);

 private:
  Bundle(zip* archive, std::string path);
  Tessaroc::Bytes Extract(size_t index) const;
  Ref<Asset> Resolve(const std::string& name);

  zip* m_archive;
  std::string m_path;
  std::vector<std::string> m_paths;
  std::unordered_map<std::string, size_t> m_indexByName;
  std::map<size_t, std::unique_ptr<Asset>> m_loaded;
  std::set<size_t> m_beingRead;
};

/// The bundle of these files, by path. The same files always give the same bytes. Any thread.
Tessaroc::Bytes MakeBundle(const std::map<std::string, Tessaroc::Bytes>& files);

/// Writes the same bundle as MakeBundle to `path`, taking the content of `fromDisk` (path in the bundle to the file
/// that holds it) from those files as it goes, so that no file is held whole. Throws IoError.
void WriteBundle(const std::string& path, const std::map<std::string, Tessaroc::Bytes>& files,
                 const std::map<std::string, std::string>& fromDisk);

}  // namespace Host
