#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/delegate.h"

namespace Host {

/// Steps the frames. One exists at a time, on the main thread, and every global ends with it.
class Application {
 public:
  /// Opens the package; throws an error that names the folder or setting at fault.
  Application(const std::string& packageFolder, const std::string& persistentFolder);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// Tells the components to quit, destroys them, joins the threads, and then destroys the globals.
  ~Application();

  /// Runs once, in Start, after the hooks that the libraries registered and before the first scene is read.
  void AddStartupHook(Tessaroc::Action hook) { m_startupHooks.push_back(std::move(hook)); }

  /// Loads the first scene; throws when that is missing or bad.
  void Start();

  /// Runs one frame.
  void Step();

  /// Steps 60 times a second until quit is requested, SIGINT or SIGTERM arrives, or `frames` have run.
  /// Returns the exit code.
  int Run(std::optional<int64_t> frames = std::nullopt);

  void SetFocused(bool focused);
  void SetPaused(bool paused);

 private:
  std::vector<Tessaroc::Action> m_startupHooks;
};

}  // namespace Host
