#pragma once

#include <optional>
#include <set>
#include <string>

#include "host/scene/component.h"

/// Stands in for the screen of a run without a window: prints each text as it appears, and quits with 1 at an error
/// dialog, which nobody could answer.
class TerminalScreen final : public Host::Component {
  void OnLateUpdate() override;

  std::set<std::string> m_shown;
};
