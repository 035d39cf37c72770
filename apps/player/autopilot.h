#pragma once

#include <string>
#include <vector>

#include "host/scene/component.h"
#include "host/system/console.h"

/// Plays without a player: clicks some texts in turn, and quits a second after a scene has been entered. An exception
/// on the way ends the run with 1, and so does an error after the first click: before it the boot's dialogs report
/// them, and after it nobody is there to put one right.
class Autopilot final : public Host::Component {
 public:
  struct Plan {
    std::vector<std::string> clicks;
    std::string lastScene;
    /// Gets a picture of the update, and of each scene as it is left. Empty for none.
    std::string pictureFolder;
  };

  void Fly(Plan plan);

 private:
  Host::Routine Tour();
  Host::Routine PhotographUpdate();
  void Photograph(const std::string& name);
  void OnLogged(const Host::Console::Entry& entry);

  Plan m_plan;
  bool m_clicked = false;
};
