#pragma once

#include <optional>
#include <set>
#include <string>

#include "host/scene/component.h"
#include "host/system/console.h"

/// Stands in for the screen of a headless run: prints each text as it appears, and quits with 1 at an error dialog,
/// which nobody could answer.
class TerminalScreen final : public Host::Component {
 public:
  /// Also quits with 0 shortly after the scene of this name is loaded, and with 1 at an exception before that.
  void QuitIn(std::string sceneName);

 private:
  void OnLateUpdate() override;
  void OnLogged(const Host::Console::Entry& entry);

  std::set<std::string> m_shown;
};
