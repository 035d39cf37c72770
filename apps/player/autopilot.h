#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/scene/component.h"
#include "host/system/console.h"

/// Plays without a player: clicks some texts in turn, and quits a second after a scene has been entered. Any error or
/// exception on the way ends the run with 1 at once, and so does a tour that is not over within its time limit. A frame
/// that never returns is caught by a watchdog thread, which ends the process.
class Autopilot final : public Host::Component {
 public:
  /// Eight times what the example's tour takes under AddressSanitizer, and below a test's 300 s.
  static constexpr double kDefaultLimitSeconds = 240;
  /// How long after the limit the watchdog waits, so that a tour whose frames still run ends by its own check first.
  static constexpr double kHungFrameSeconds = 10;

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
  void Note(std::string& field, std::string value);
  void Watch(const std::stop_token& stop);

  /// Where the tour is, for the watchdog's line. Written on the main thread only.
  struct Whereabouts {
    std::string scene;
    std::string lastClick;
    std::string awaited;
  };

  Plan m_plan;
  double m_deadline = 0;
  std::map<std::string, int> m_picturesTaken;
  bool m_failed = false;
  std::mutex m_whereaboutsLock;  // Guards the watchdog's reading of m_whereabouts against the main thread's writes.
  Whereabouts m_whereabouts;
  std::jthread m_watchdog;  // Last, so that it ends before what it reads.
};
