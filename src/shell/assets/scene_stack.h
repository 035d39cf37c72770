#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/assets/scene_staging.h"

namespace Framework::Resource::AssetManager {

/// The loaded and loading scenes of XSceneManager: a single one at the bottom, lightmap scenes right above it, and
/// other additive ones on top. Its routines share it, because a load outlives the manager.
class SceneStack {
 public:
  using Loaded = Tessaroc::Delegate<void(Host::Ref<Host::Scene>)>;
  using Progress = Tessaroc::Delegate<void(float)>;
  using Self = std::shared_ptr<SceneStack>;

  static Host::Routine LoadSingle(Self self, std::string sceneName, Loaded callback, Progress progress,
                                  bool isNeedLoading);
  static Host::Routine LoadAdditive(Self self, std::string sceneName, Loaded callback);
  static Host::Routine Close(Self self, std::string sceneName);

  bool IsLoading() const;
  bool Contains(std::string_view sceneName) const { return GetSceneData(sceneName) != nullptr; }
  SceneStaging& Staging() { return m_staging; }

 private:
  struct SceneData {
    bool IsSingle() const { return mode == Host::LoadMode::Single; }

    std::string name;
    Host::LoadMode mode;
    bool isLightMap;
    bool loading = true;
    Host::Ref<Host::Scene> scene;
  };
  using Entry = std::shared_ptr<SceneData>;

  static Host::Routine AwaitEntry(Entry entry, Loaded callback);

  Entry AddStack(const std::string& sceneName, Host::LoadMode mode);
  Entry GetSceneData(std::string_view sceneName) const;
  Entry GetLastScene() const;

  /// False, with the entry removed, when there is no scene.
  bool EndLoading(const Entry& entry, const Host::Ref<Host::Scene>& scene);
  void CompleteSingle(const Entry& entry);
  void CompleteAdditive(const Entry& entry);
  void FallBackToLast();
  void SetCallbackSetUp();

  std::vector<Entry> m_entries;  // From the bottom up.
  Entry m_current;
  Entry m_last;  // What becomes current when that is closed.
  SceneStaging m_staging;
};

}  // namespace Framework::Resource::AssetManager
