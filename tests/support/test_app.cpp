/*
 * Drives an application frame by frame for a test: each step moves the frozen clock and then runs
 * one frame. Console entries arrive from any thread in a list under a mutex, and the queries
 * filter copies of it. The free functions build a package, templates and scenes from short JSON
 * texts.
 */
#include "support/test_app.h"

#include <thread>

#include "base/text.h"
#include "host/system/clock.h"

namespace Testing {

namespace Console = Host::Console;

void WritePackage(const std::string& folder) {
  WriteFile(folder + "/settings.json", R"({
    "applicationId": "com.tessaroc.test",
    "version": "1.0.0",
    "firstScene": "First.morva",
    "preferences": {"key": "test-key-0123456", "iv": "test-iv-01234567"},
    "layers": {"UI": 5, "ShowModel": 8}
  })");
  WriteFile(folder + "/Assets/First.morva", R"({"objects": []})");
}

TestApp::TestApp() {
  WritePackage(PackageFolder());
  Restart();
}

// Recorded entries survive this, so a test that wants only the new application's calls
// ClearEntries afterwards. The listener is added again for each application.
void TestApp::Restart() {
  // The clock goes with the old application's globals. Frozen before the new one first reads it, it leaves no real time
  // in the first frame, which counts from the clock's start.
  m_application.reset();
  Host::Clock::Freeze();
  m_application.emplace(PackageFolder(), PersistentFolder());
  // Only the variable's presence counts: set to an empty value, it still turns printing on.
  Console::SetPrinting(std::getenv("TESSAROC_TEST_LOG") != nullptr);
  Console::AddListener(Console::Source::AnyThread, {this, &TestApp::Record});
}

void TestApp::Step(double seconds) {
  Host::Clock::Advance(Host::Clock::FromSeconds(seconds));
  m_application->Step();
}

void TestApp::StepFrames(int count) {
  for (int i = 0; i < count; ++i) Step();
}

// The condition is tested before the first frame, so one that already holds runs none. Patience is
// real time, while each turn sleeps at least 1 ms and moves the clock by exactly 1 ms: with 60
// seconds of patience the application sees about 60 seconds at most, and fewer when its frames are
// slow.
bool TestApp::StepUntil(const std::function<bool()>& done, double patienceSeconds) {
  // The clock follows the pauses, not the wall, so that a busy machine cannot trip a time-out.
  constexpr double kPause = 0.001;
  const auto deadline = std::chrono::steady_clock::now() + Host::Clock::FromSeconds(patienceSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(Host::Clock::FromSeconds(kPause));
    Step(kPause);
  }
  return true;
}

// Runs on whichever thread wrote the entry, hence the lock.
void TestApp::Record(const Console::Entry& entry) {
  const std::lock_guard lock(m_mutex);
  m_entries.push_back(entry);
}

// Returns a copy, so that callers can walk it unlocked while other threads go on logging.
std::vector<Console::Entry> TestApp::Entries() const {
  const std::lock_guard lock(m_mutex);
  return m_entries;
}

std::vector<std::string> TestApp::Lines(Console::Kind kind) const {
  std::vector<std::string> lines;
  for (const Console::Entry& entry : Entries()) {
    if (entry.kind == kind) lines.push_back(entry.text);
  }
  return lines;
}

std::vector<std::string> TestApp::Errors() const {
  std::vector<std::string> lines;
  for (const Console::Entry& entry : Entries()) {
    // Relies on the order of Kind, where assertions and exceptions come after Error.
    if (entry.kind >= Console::Kind::Error) lines.push_back(entry.text);
  }
  return lines;
}

bool TestApp::Logged(std::string_view piece) const {
  return std::ranges::any_of(Entries(), [&](const auto& entry) { return Tessaroc::Contains(entry.text, piece); });
}

void TestApp::ClearEntries() {
  const std::lock_guard lock(m_mutex);
  m_entries.clear();
}

std::unique_ptr<Host::Template> MakeTemplate(std::string_view json, Host::AssetResolver assets) {
  return std::make_unique<Host::Template>(Tessaroc::DataNode::Parse(json, "Test.pretil"), std::move(assets));
}

Host::Ref<Host::Scene> LoadScene(std::string_view json, Host::LoadMode mode) {
  const auto asset = Host::ReadAsset("Test.morva", Tessaroc::ToBytes(json));
  // The cast is unchecked and relies on ReadAsset making a SceneAsset for a ".morva" name.
  return Host::Scenes::Load(static_cast<Host::SceneAsset&>(*asset).Build(), mode);
}

}  // namespace Testing
