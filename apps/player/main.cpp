#include <CLI/CLI.hpp>
#include <iostream>

#include "host/app/application.h"

namespace {

struct Options {
  std::string package;
  std::string data;
  bool headless = false;
  std::optional<int64_t> frames;
};

int Play(const Options& options) {
  Host::Application application(options.package, options.data);
  application.Start();
  return application.Run(options.frames);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App commandLine("Runs a package.", "player");
  commandLine.add_option("--package", options.package, "The folder that holds settings.json")->required();
  commandLine.add_option("--data", options.data, "The folder for downloads, settings and logs")->required();
  commandLine.add_flag("--headless", options.headless, "Run without a window");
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
