/*
 * Reads a command line with three subcommands, keys, release and resources, and runs the one that
 * is named. Each of the Add functions binds options to a variable that main owns and registers a
 * callback; parse fills the variables, checks the values and then calls it, so the work itself
 * happens inside parse. Errors come back as exceptions, which main turns into the exit status: 0
 * for success or help, 2 for a command line that does not fit, 1 for work that failed.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "host/app/fatal_signal.h"
#include "host/system/address_forms.h"

#include "keys.h"
#include "package_address.h"
#include "release.h"
#include "resources.h"

namespace {

using Fault = std::optional<std::string> (*)(std::string_view);

// CLI11 takes an empty text from a validator as approval and any other as the reason for refusal.
// The lambda runs after this function has returned, so it holds its own copies of `fault` and
// `form`.
CLI::Validator AddressCheck(Fault fault, const std::string& form, const std::string& name) {
  return CLI::Validator(
      [fault, form](const std::string& value) {
        const std::optional<std::string> why = fault(value);
        return why ? Host::AddressForms::Shown(value) + " is no " + form + ": " + *why : std::string();
      },
      name);
}

const CLI::Validator kAddress =
    AddressCheck(&Host::AddressForms::FaultOfContentAddress, "http:// or https:// address of content", "ADDRESS");
const CLI::Validator kService =
    AddressCheck(&Host::AddressForms::FaultOfServiceAddress, "address of a version service", "ADDRESS/");

// The callback refers to `path` and reads it after parse has stored the argument, so the variable
// must outlive the parse.
void AddKeysCommand(CLI::App& commandLine, std::string& path) {
  CLI::App& keys =
      *commandLine.add_subcommand("keys", "Makes a key pair, and prints the public key for \"contentKey\"");
  keys.add_option("file", path, "Where the private key goes")->required();
  keys.callback([&] { std::cout << Pack::MakeKeyPair(path) << '\n'; });
}

void AddReleaseCommand(CLI::App& commandLine, Pack::ReleaseOptions& options) {
  CLI::App& release = *commandLine.add_subcommand("release", "Packs one version of the content");
  release.add_option("--content", options.content, "A folder for each bundle, and wendril.json")->required();
  release.add_option("--module", options.modules, "A code module; several are loaded in this order");
  release.add_option("--version", options.version, "The resource version")->required();
  release.add_option("--key", options.keyFile, "The private key")->required();
  release.add_option("--address", options.address, "Where the CDN folder is served, on the master host")
      ->required()
      ->check(kAddress);
  release.add_option("--cdn", options.cdn, "The folder that gains this version")->required();
  release.add_option("--package", options.package, "A package that gains the catalogue and the shipped bundles");
  release.callback([&] {
    // This comparison needs two options at once, so it waits for the callback, when both are
    // known. Without a package there is nothing to compare.
    const std::optional<std::string> wrong =
        options.package.empty() ? std::nullopt : Pack::WrongPackageAddress(options.package, options.address);
    // As a CLI::ParseError, this ends like another wrong option, with status 2, and before Release
    // writes anything.
    if (wrong) throw CLI::ValidationError("--address", *wrong);
    Pack::Release(options);
  });
}

void AddResourcesCommand(CLI::App& commandLine, Pack::ResourceOptions& options) {
  CLI::App& command = *commandLine.add_subcommand("resources", "Packs one revision for the resource updater");
  command.add_option("--content", options.content, "A folder for each bundle")->required();
  command.add_option("--tables", options.tables, "The folder of the table data");
  command.add_option("--version", options.version, "Major.Minor.Revision")->required();
  command.add_option("--address", options.address, "Where the CDN folder is served")->required()->check(kAddress);
  command.add_option("--backup", options.backup, "Where the object storage serves it; the same unless given")
      ->check(kAddress);
  command.add_option("--service", options.service, "The version service, with a slash at the end")
      ->required()
      ->check(kService);
  command.add_option("--channel", options.channel, "The distribution channel")->capture_default_str();
  command.add_option("--cdn", options.cdn, "The folder that gains this revision")->required();
  command.add_option("--package", options.package, "A package that gains it as its built-in files");
  command.callback([&] { Pack::PackResources(options); });
}

}  // namespace

int main(int argc, char** argv) {
  Host::FatalSignal::Install();
  CLI::App commandLine("Turns content into what the CDN serves and the package holds.", "pack");
  std::string keyFile;
  Pack::ReleaseOptions release;
  Pack::ResourceOptions resources;
  AddKeysCommand(commandLine, keyFile);
  AddReleaseCommand(commandLine, release);
  AddResourcesCommand(commandLine, resources);
  // Exactly one: none or two are refused as an error of the command line.
  commandLine.require_subcommand(1);
  try {
    commandLine.parse(argc, argv);
    return 0;
  } catch (const CLI::ParseError& error) {
    // exit prints the help or the error and gives 0 for --help; its various codes for errors
    // become 2, which leaves 1 to failed work.
    return commandLine.exit(error) == 0 ? 0 : 2;
  } catch (const std::exception& error) {
    std::cerr << "pack: " << error.what() << '\n';
    return 1;
  }
}
