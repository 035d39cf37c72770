#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/scene/component.h"
#include "host/system/console.h"

/// Plays without a player: clicks some texts in turn, and quits a second after a scene has been entered. Any error or
/// exception on the way ends the run with 1 at once, and so does a tour that is not over within its time limit.
class Autopilot final : public Host::Component {
 public:
  /// Eight times what the example's tour takes under AddressSanitizer, and below a test's 300 s.
  static constexpr double kDefaultLimitSeconds = 240;

  struct Plan {
    std::vector<std::string> clicks;
    std::string lastScene;
    /// Gets a picture of the update, and of each scene at each click and as it is left: "Login.png", then
    /// "Login 2.png". Empty for none.
    std::string pictureFolder;
    /// Of real time, from the start of the flight.
    double limitSeconds = kDefaultLimitSeconds;
  };

  void Fly(Plan plan);

 private:
  void OnUpdate() override;
  Host::Routine Tour();
  Host::Routine PhotographUpdate();
  void Photograph(const std::string& name);
  void OnLogged(const Host::Console::Entry& entry);
  void Fail(const std::string& line);

  Plan m_plan;
  double m_deadline = 0;
  std::string m_awaited;
  std::map<std::string, int> m_picturesTaken;
  bool m_failed = false;
};
