#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/app/application.h"
#include "host/scene/asset_files.h"
#include "host/system/console.h"
#include "support/folders.h"

namespace Testing {

/// Writes the least that a package needs: its settings and an empty first scene.
void WritePackage(const std::string& folder);

/// An application on temporary folders, whose clock moves only with its frames and whose console is recorded.
/// Set the variable TESSAROC_TEST_LOG to see the console too.
class TestApp {
 public:
  TestApp();

  /// Ends the application and makes a new one on the same folders.
  void Restart();

  Host::Application& App() { return *m_application; }
  std::string PackageFolder() const { return m_folder / "package"; }
  std::string PersistentFolder() const { return m_folder / "data"; }

  /// Runs one frame of this length.
  void Step(double seconds = 1.0 / 60);
  void StepFrames(int count);

  /// Runs frames in real time, for work that waits on other threads or processes. False when it gave up.
  [[nodiscard]] bool StepUntil(const std::function<bool()>& done, double patienceSeconds = 60);

  /// The console's entries, from all threads.
  std::vector<Host::Console::Entry> Entries() const;
  std::vector<std::string> Lines(Host::Console::Kind kind) const;
  /// Error, assertion and exception entries.
  std::vector<std::string> Errors() const;
  bool Logged(std::string_view piece) const;
  void ClearEntries();

 private:
  void Record(const Host::Console::Entry& entry);

  TempFolder m_folder;
  mutable std::mutex m_mutex;
  std::vector<Host::Console::Entry> m_entries;
  std::optional<Host::Application> m_application;
};

std::unique_ptr<Host::Template> MakeTemplate(std::string_view json, Host::AssetResolver assets = {});
Host::Ref<Host::Scene> LoadScene(std::string_view json, Host::LoadMode mode = Host::LoadMode::Single);

}  // namespace Testing
