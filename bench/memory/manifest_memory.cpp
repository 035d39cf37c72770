// Runs one update whose engine-resource manifest has many entries, against nginx on loopback, so that the peak memory
// of a whole run can be read from outside:
//
//   /usr/bin/time -v build/release/bin/manifest_memory 300000 [--segmented] [--trace]
//
// Names are 60 characters long. One entry in a thousand changes and one in ten thousand is new; only those files are
// served, and no built-in file is written, since the updater reads none of them.

#include <cstdio>
#include <fstream>
#include <iostream>

#include "base/crypto.h"
#include "base/format.h"
#include "base/text.h"
#include "support/nginx.h"
#include "support/updater_rig.h"

namespace {

using namespace Tessaroc;
using namespace Testing;

constexpr size_t kNameLength = 60;

struct Writer {
  explicit Writer(const std::string& path) : file(std::fopen(path.c_str(), "wb")) {
    if (!file) throw std::runtime_error("cannot write " + path);
  }
  void Add(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file);
    md5.Add(AsBytes(text));
  }
  /// Closes the file and gives the MD5 of what was written.
  std::string Finish() {
    std::fclose(file);
    return ToHex(md5.Finish());
  }

  std::FILE* file;
  Crypto::Hasher md5{Crypto::Hash::Md5};
};

std::string NameOf(int index) {
  std::string name = Format("characters/group{0:04}/model{1:07}/", index / 1000, index);
  name.append(kNameLength - 3 - name.size(), 'x');
  return name + ".ab";
}

/// Writes a manifest of `count` entries (plus the new ones when `revision` is 2) and, when `root` is given, the files
/// whose content differs from revision 1. Returns the manifest's MD5.
std::string WriteManifest(const std::string& path, int count, int revision, const std::string& root,
                          const std::string& address) {
  Writer manifest(path);
  manifest.Add(Format(R"({{"cdn_address": "{0}", "remote_address": "{0}", "file_list": {{)", address));
  const int total = revision == 2 ? count + count / 10'000 : count;
  for (int i = 0; i < total; ++i) {
    const bool changed = i >= count || i % 1000 == 0;
    const std::string name = NameOf(i);
    const std::string content = Format("{0} {1}", name, changed ? revision : 1);
    const std::string remoteName = RemoteName("resource", name, content);
    if (!root.empty() && changed) WriteFile(root + "/" + remoteName, content);
    manifest.Add(Format("{0}\"{1}\": \"{2}\"", i ? ",\n" : "", name, remoteName));
  }
  manifest.Add("}}");
  return manifest.Finish();
}

std::string WriteTables(const std::string& path, const std::string& root, const std::string& address) {
  Writer manifest(path);
  const std::string content = "items";
  const std::string remoteName = RemoteName("data", "items.bytes", content);
  if (!root.empty()) WriteFile(root + "/" + remoteName, content);
  manifest.Add(Format(R"({{"cdn_address": "{0}", "remote_address": "{0}", "file_list": {{"items.bytes": "{1}"}}}})",
                      address, remoteName));
  return manifest.Finish();
}

long StatusKilobytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  }
  return -1;
}

long PeakKilobytes() { return StatusKilobytes("VmHWM:"); }

/// With --trace, each line that the updater logs is printed after the memory in use and the peak so far.
void Trace(const Host::Console::Entry& entry) {
  std::cout << Format("{0:>8} {1:>8}  {2}\n", StatusKilobytes("VmRSS:"), PeakKilobytes(), entry.text.substr(0, 100));
}

int Run(int count, bool segmented, bool trace) {
  Nginx server;
  UpdaterRig rig{server.Root(), {server.Url(), server.Url()}};
  rig.logged = false;
  rig.segmented = segmented;

  const std::string builtIn = rig.app.PackageFolder() + "/Assets/BuiltIn/";
  std::filesystem::create_directories(builtIn);
  const std::string builtInResources = WriteManifest(builtIn + "res_android.json", count, 1, "", server.Url());
  const std::string builtInTables = WriteTables(builtIn + "res_data.json", "", server.Url());
  WriteFile(builtIn + "app_info.x",
            Format(R"({{"version": "1.0.1", "dataResVersion": "{0}", "morvaDataResVersion": "{1}"}})", builtInTables,
                   builtInResources));
  WriteFile(rig.app.PackageFolder() + "/Assets/Resources/AppUpdater.pretil",
            R"({"name": "Updater", "components": [{"type": "Tessaroc.AppUpdaterLib.Runtime.AppUpdaterService"}]})");
  WriteFile(
      rig.app.PackageFolder() + "/Assets/Resources/appupdater.json",
      Format(R"({{"cdnUrl": "{0}", "ossUrl": "{0}", "channel": "test", "entryFileSubDir": "entry"}})", server.Url()));

  const std::string list = server.Root() + "/version_list/";
  std::filesystem::create_directories(list);
  const std::string remoteResources =
      WriteManifest(list + "res_android.json.new", count, 2, server.Root(), server.Url());
  const std::string remoteTables = WriteTables(list + "res_data.json.new", server.Root(), server.Url());
  std::filesystem::rename(list + "res_android.json.new", list + "res_android.json#" + remoteResources);
  std::filesystem::rename(list + "res_data.json.new", list + "res_data.json#" + remoteTables);
  WriteFile(server.Root() + "/entry/test-wendril.json",
            R"({"_meta_auto_gen_": {"id": "w1"}, "servers": [{"url": "vms/"}]})");
  const std::string resources = "/version_list/res_android.json#" + remoteResources;
  const std::string tables = "/version_list/res_data.json#" + remoteTables;
  rig.requester->answer.emplace().update_detail = {.DataManifestCDNAddress = server.Url(tables),
                                                   .DataManifestOSSAddress = server.Url(tables),
                                                   .DataVersion = remoteTables,
                                                   .ResManifestCDNAddress = server.Url(resources),
                                                   .ResManifestOSSAddress = server.Url(resources),
                                                   .ResVersionNum = "2",
                                                   .ResVersion = remoteResources};

  const long before = PeakKilobytes();
  const auto started = std::chrono::steady_clock::now();
  rig.Boot();
  if (trace) {
    LogToConsole();
    Host::Console::AddListener(Host::Console::Source::AnyThread, &Trace);
  }
  const std::string outcome = rig.Outcome();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << Format("{0} entries, {1}: {2} in {3:.1f} s; peak before the run {4} kB, after {5} kB\n", count,
                      segmented ? "segmented" : "single-file", outcome, seconds, before, PeakKilobytes());
  return outcome == "updated" ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: manifest_memory ENTRIES [--segmented] [--trace]\n";
    return 2;
  }
  const std::vector<std::string_view> flags(argv + 2, argv + argc);
  return Run(std::stoi(argv[1]), std::ranges::count(flags, "--segmented") > 0,
             std::ranges::count(flags, "--trace") > 0);
}
