#include <CLI/CLI.hpp>
#include <iostream>

#include "boot/register_types.h"
#include "host/app/application.h"
#include "host/scene/scene_object.h"
#include "sdk/stand_in.h"
#include "terminal_screen.h"

namespace {

struct Options {
  std::string package;
  std::string data;
  bool headless = false;
  std::optional<int64_t> frames;
  std::string quitIn;
};

void ShowOnTerminal(const Options& options) {
  const auto object = Host::SceneObject::Create("__TerminalScreen");
  object->KeepAcrossScenes();
  const auto screen = object->AddComponent<TerminalScreen>();
  if (!options.quitIn.empty()) screen->QuitIn(options.quitIn);
}

int Play(const Options& options) {
  Host::Application application(options.package, options.data);
  Boot::RegisterTypes();
  Host::Java::Bridge::Install(std::make_shared<Host::Java::ScriptedBridge>(SDK::StandInScript()));
  if (options.headless) ShowOnTerminal(options);
  application.Start();
  return application.Run(options.frames);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App commandLine("Runs a package.", "player");
  commandLine.add_option("--package", options.package, "The folder that holds settings.json")->required();
  commandLine.add_option("--data", options.data, "The folder for downloads, settings and logs")->required();
  CLI::Option* headless =
      commandLine.add_flag("--headless", options.headless, "Run without a window, and print its texts");
  commandLine.add_option("--quit-in", options.quitIn, "Quit a second after this scene is loaded")->needs(headless);
  commandLine.add_option("--frames", options.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
  try {
    commandLine.parse(argc, argv);
    return Play(options);
  } catch (const CLI::ParseError& error) {
    return commandLine.exit(error) == 0 ? 0 : 2;
  } catch (const std::exception& error) {
    std::cerr << "player: " << error.what() << '\n';
    return 1;
  }
}
