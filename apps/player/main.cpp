/*
 * Turns the command line into one run of the player. The parsed options go to Play, which sets up
 * the application, its types and its output before starting it, and adds the autopilot if a tour
 * was asked for. The status is 2 for a bad command line, 1 for an exception, and otherwise what
 * the run itself returned.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "art/register_types.h"
#include "autopilot.h"
#include "backends/canvas/canvas_painter.h"
#include "backends/window/window.h"
#include "boot/boot.h"
#include "boot/register_types.h"
#include "core/logging/appender.h"
#include "host/app/fatal_signal.h"
#include "host/system/package.h"
#include "picture.h"
#include "sdk/stand_in.h"
#include "terminal_screen.h"

namespace {

struct Options {
  std::string package;
  std::string data;
  bool headless = false;
  // Empty when the option is not given, which is distinct from 0.
  std::optional<int64_t> frames;
  std::string screenshot;
  Autopilot::Plan plan;
};

// The object is kept across scenes, since a component on an ordinary object would go with the
// scene it was made in.
template <class T>
Host::Ref<T> AddKept(std::string name) {
  const auto object = Host::SceneObject::Create(std::move(name));
  object->KeepAcrossScenes();
  return object->AddComponent<T>();
}

void OpenScreen(Host::Application& application, const Options& options) {
  // With a display there is a window and no terminal output. Without one, texts are printed and
  // drawing goes to an offscreen context. With --headless, texts are printed and there is no
  // graphics device, even if a display exists.
  const bool windowed = !options.headless && Host::Window::DisplayExists();
  if (!windowed) AddKept<TerminalScreen>("__TerminalScreen");
  if (options.headless) return;
  Host::Graphics::SetDevice(Host::Gles::CreateDevice(windowed ? Host::Window::Open(application, "Tessaroc")
                                                              : Host::Gles::CreateOffscreenContext()));
  Host::CanvasPainter::Create();
}

int Play(const Options& options) {
  Host::Application application(options.package, options.data);
  Boot::RegisterTypes();
  Boot::Boot::RefuseUnknownServers();
  Art::RegisterTypes();
  Host::Java::Bridge::Install(std::make_shared<Host::Java::ScriptedBridge>(SDK::StandInScript()));
  OpenScreen(application, options);
  // Comes before Start, so the tour's time limit includes start-up, and errors logged on the main
  // thread during start-up end the run too.
  if (!options.plan.lastScene.empty()) AddKept<Autopilot>("__Autopilot")->Fly(options.plan);

  // After the logging configuration, which the libraries' own start-up hook reads, has opened the log file.
  application.AddStartupHook([] {
    using Tessaroc::Log4NetForMorva::Runtime::MorvaDefaultLogFileAppender;
    if (const auto log = MorvaDefaultLogFileAppender::CurrentLogName())
      Host::FatalSignal::AlsoWriteTo(Host::Package::PersistentFolder() + "/GameLogs/" + *log);
  });
  application.Start();
  const int exitCode = application.Run(options.frames);
  // Must stay in this scope, while the application whose last frame is read is still alive.
  if (!options.screenshot.empty()) SavePicture(options.screenshot);
  return exitCode;
}

// The parser keeps references to the fields of `options` and fills them in during parsing, so
// `options` must outlive it.
void DeclareOptions(CLI::App& commandLine, Options& options) {
  commandLine.add_option("--package", options.package, "The folder that holds settings.json")->required();
  commandLine.add_option("--data", options.data, "The folder for downloads, settings and logs")->required();
  commandLine.add_option("--frames", options.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
  CLI::Option* headless = commandLine.add_flag("--headless", options.headless, "Draw nothing, and print the texts");
  // A headless run has no device to read pixels from, so pictures are refused at parsing;
  // --pictures is treated alike.
  commandLine.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG file")->excludes(headless);

  CLI::Option* quitIn =
      commandLine.add_option("--quit-in", options.plan.lastScene, "Quit a second after entering this scene");
  // Play starts a tour only if a last scene is given, so without --quit-in this option would have
  // no effect.
  commandLine.add_option("--click", options.plan.clicks, "On the way, click these texts in turn")->needs(quitIn);
  // The help text shows the default, which is taken from the field's initial value.
  commandLine
      .add_option("--time-limit", options.plan.limitSeconds, "Fail a tour that has not ended after this many seconds")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str()
      ->needs(quitIn);
  commandLine.add_option("--pictures", options.plan.pictureFolder, "On the way, save pictures in this folder")
      ->needs(quitIn)
      ->excludes(headless);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App commandLine("Runs a package: in a window, or without a display off screen.", "player");
  commandLine.footer(
      "A tour (--quit-in) ends with status 1 at the first error or exception that is logged, and when its time limit "
      "runs out, with a line that says what it was waiting for, or that a frame hung.");
  DeclareOptions(commandLine, options);
  Host::FatalSignal::Install();
  try {
    commandLine.parse(argc, argv);
    return Play(options);
  } catch (const CLI::ParseError& error) {
    // The parser also reports --help by throwing, with an exit status of 0, which is kept. Its
    // various error codes all become 2, so that a caller can tell a wrong command line from a
    // failed run.
    return commandLine.exit(error) == 0 ? 0 : 2;
  } catch (const std::exception& error) {
    std::cerr << "player: " << error.what() << '\n';
    return 1;
  }
}
