// Times the frames of update runs at real sizes: it packs releases of many files, serves them with nginx and runs
// update_resources on each in turn, printing the program's frame report. Optionally it dirties the disk just before a
// run, keeps the disk busy with synced writes throughout, or kills a run in its end-of-run sweep and checks that the
// next run leaves what an uninterrupted one does. Or it runs the update to the last release over a full disk, at each
// size of free space in turn up to one that the run fits in, and checks that the run after it, with room again,
// leaves what an uninterrupted one does.

#include <google/protobuf/util/json_util.h>

#include <sys/statvfs.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <thread>

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "msg/vms.pb.h"
#include "support/faulty_server.h"
#include "support/nginx.h"
#include "support/process.h"
#include "support/resource_release.h"
#include "support/stored_data.h"
#include "support/test_app.h"
#include "wirelet/codec/wirelet_util.h"

namespace {

namespace fs = std::filesystem;
using namespace Testing;
using Tessaroc::Format;

struct Options {
  int files = 2000;
  std::optional<int> changes;  ///< Files that each later revision changes; all when not given.
  int revisions = 2;
  bool segmented = false;
  int dirtyMiB = 0;
  int busyMiB = 0;
  bool killInSweep = false;
  std::string fullDisk;  ///< The folder of a small file system, which the data goes to.
  int stepKiB = 8;
  std::string programs = BuildPath("bin");
};

using FileSet = std::set<std::string>;

/// A run takes about five frames a file with the single-file downloader: twice that, and the bound of any program.
std::chrono::milliseconds BoundOf(const Options& options) {
  return kProgramBound + std::chrono::milliseconds(int64_t{options.files} * 10 * 1000 / 60);
}

/// Writes `mebibytes` again and again, each time synced to the disk, as another program on the device might, until
/// it is destroyed; the write in hand ends first.
class BusyDisk {
 public:
  BusyDisk(const std::string& path, int mebibytes)
      : m_thread([path, mebibytes](std::stop_token stop) {
          while (!stop.stop_requested()) {
            RunTool({"dd", "if=/dev/zero", "of=" + path, "bs=1M", Format("count={0}", mebibytes), "conv=fsync",
                     "status=none"});
          }
          fs::remove(path);
        }) {}

 private:
  std::jthread m_thread;
};

FileSet StoredFiles(const std::string& folder) {
  FileSet files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(entry.path().string().substr(folder.size()));
  }
  return files;
}

class Releases {
 public:
  explicit Releases(const Options& options)
      : m_options(options), m_dataRoot(options.fullDisk.empty() ? m_data.Path() : options.fullDisk) {
    WritePackage(m_package.Path());
  }

  /// Packs revision 1.0.`revision`, every file of it new, or as many as `changes` says; the first goes into the package
  /// as well.
  void Pack(int revision) {
    fs::remove_all(m_work / "content");
    fs::remove_all(m_work / "tables");
    // Half bundles of one file each, half table files: both kinds of round, both manifests large.
    for (int i = 0; i < m_options.files; ++i) {
      const bool changed = i < m_options.changes.value_or(m_options.files);
      const std::string content = Noise(1024 + i % 512, (changed ? revision : 1) * 100'000 + i);
      if (i % 2 == 0) {
        WriteFile(m_work / Format("content/b{0}/f{0}.bin", i), content);
      } else {
        WriteFile(m_work / Format("tables/t{0}.bytes", i), content);
      }
    }
    std::vector<std::string> command{m_options.programs + "/pack",
                                     "resources",
                                     "--content=" + m_work / "content",
                                     "--tables=" + m_work / "tables",
                                     "--version=" + Format("1.0.{0}", revision),
                                     "--address=" + m_cdn.Url(),
                                     "--service=" + m_service.Url("/"),
                                     "--cdn=" + m_cdn.Root()};
    if (revision == 1) command.push_back("--package=" + m_package.Path());
    RunTool(command);
    msg::GetResourceVersionResponse answer;
    const std::string json = Tessaroc::ReadTextFile(m_cdn.Root() + "/version.json");
    if (!google::protobuf::util::JsonStringToMessage(json, &answer).ok()) throw std::runtime_error(json);
    const auto bytes = WireletHelper::WireletUtil::Instance().GetSendBytesFromProto(answer);
    m_service.Put("/vms", std::string(Tessaroc::AsText(*bytes)));
  }

  std::vector<std::string> UpdateCommand() const {
    std::vector<std::string> command{m_options.programs + "/update_resources", "--package=" + m_package.Path(),
                                     "--data=" + Data(), "--frames"};
    if (m_options.segmented) command.push_back("--segmented");
    return command;
  }

  std::string Update() const {
    const std::string dirt = m_work / "dirt";
    if (m_options.dirtyMiB > 0) {
      // Unsynced, so that the run's own syncs have to write it out.
      RunTool({"dd", "if=/dev/urandom", "of=" + dirt, "bs=1M", Format("count={0}", m_options.dirtyMiB)});
    }
    std::optional<BusyDisk> busy;
    if (m_options.busyMiB > 0) busy.emplace(m_work / "busy", m_options.busyMiB);
    const Outcome outcome = RunProgram(UpdateCommand(), BoundOf(m_options));
    fs::remove(dirt);
    return outcome.output + Format("exit {0}\n", outcome.exitCode);
  }

  /// Runs an update and kills it once it has begun to delete the files it has replaced.
  void UpdateKilledInSweep() const {
    const FileSet before = StoredFiles(Data());
    Process update(UpdateCommand());
    const auto sweeping = [&] {
      return std::ranges::any_of(before, [&](const std::string& name) { return !fs::exists(Data() + name); });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!sweeping() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    update.Signal(SIGKILL);
    std::cout << Format(
        "Killed with {0} of {1} earlier files left\n",
        std::ranges::count_if(before, [&](const std::string& name) { return fs::exists(Data() + name); }),
        before.size());
    update.Wait();
  }

  std::string Data() const { return m_dataRoot + "/data"; }

  /// Cached remote manifests: those of the installed release alone should be left.
  std::vector<std::string> CachedManifests() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Data() + "/assets")) {
      const std::string name = entry.path().filename().string();
      if (name.find("%23") != std::string::npos) names.push_back(name);
    }
    return names;
  }

 private:
  const Options& m_options;
  TempFolder m_work;
  TempFolder m_package;
  TempFolder m_data;
  const std::string m_dataRoot;
  Nginx m_cdn;
  FaultyServer m_service;
};

int Measure(const Options& options) {
  Releases releases(options);
  releases.Pack(1);
  std::cout << "1.0.1 installed\n" << releases.Update();
  for (int revision = 2; revision <= options.revisions; ++revision) {
    releases.Pack(revision);
    const bool kill = options.killInSweep && revision == options.revisions;
    std::optional<TempFolder> kept;
    if (kill) {
      kept.emplace();
      fs::copy(releases.Data(), kept->Path(), fs::copy_options::recursive);
    }
    std::cout << Format("To 1.0.{0}:\n", revision) << releases.Update();
    if (!kill) continue;
    const FileSet uninterrupted = StoredFiles(releases.Data());
    fs::remove_all(releases.Data());
    fs::copy(kept->Path(), releases.Data(), fs::copy_options::recursive);
    releases.UpdateKilledInSweep();
    std::cout << "The run after the kill:\n" << releases.Update();
    const FileSet left = StoredFiles(releases.Data());
    std::cout << (left == uninterrupted ? "The same files as an uninterrupted run\n"
                                        : Format("{0} files, where an uninterrupted run leaves {1}\n", left.size(),
                                                 uninterrupted.size()));
  }
  std::cout << "Cached remote manifests: " << Tessaroc::Join(releases.CachedManifests(), ", ") << '\n';
  return 0;
}

/// The line in which update_resources tells how its run ended.
std::string Ending(const std::string& output) {
  std::string ending;
  const std::string lines = Tessaroc::ReplaceAll(output, "\r", "\n");
  for (const std::string_view line : Tessaroc::Split(lines, '\n')) {
    if (line.starts_with("Error ") || line.starts_with("Updated to") || line.starts_with("Already at")) ending = line;
  }
  return ending.empty() ? "no end: " + output : ending;
}

/// Leaves `kib` KiB free on the file system of `filler`, which takes the rest.
void Fill(const std::string& filler, uint64_t kib) {
  struct statvfs disk {};
  if (::statvfs(fs::path(filler).parent_path().c_str(), &disk) != 0) throw std::runtime_error("statvfs " + filler);
  const uint64_t available = uint64_t{disk.f_bavail} * disk.f_frsize;
  if (available > kib * 1024) RunTool({"fallocate", "-l", std::to_string(available - kib * 1024), filler});
}

int SweepFullDisk(const Options& options) {
  Releases releases(options);
  releases.Pack(1);
  std::cout << "1.0.1 installed: " << Ending(releases.Update()) << '\n';
  for (int revision = 2; revision <= options.revisions; ++revision) releases.Pack(revision);
  TempFolder kept;
  fs::copy(releases.Data(), kept.Path(), fs::copy_options::recursive);
  std::cout << "Uninterrupted: " << Ending(releases.Update()) << '\n';
  const auto uninterrupted = StoredData(releases.Data() + "/assets");
  const std::string filler = options.fullDisk + "/filler";
  int sizes = 0, failed = 0, named = 0, same = 0;
  for (uint64_t kib = 0;; kib += options.stepKiB) {
    fs::remove_all(releases.Data());
    fs::copy(kept.Path(), releases.Data(), fs::copy_options::recursive);
    Fill(filler, kib);
    const std::string full = Ending(releases.Update());
    fs::remove(filler);
    const std::string after = Ending(releases.Update());
    const bool equal = StoredData(releases.Data() + "/assets") == uninterrupted;
    ++sizes;
    failed += full.starts_with("Error ");
    named += full.starts_with("Error ") && full.ends_with(": No space left on device)");
    same += equal;
    std::cout << Format("{0} KiB free: {1} | then: {2} | {3}", kib, full, after,
                        equal ? "as uninterrupted" : "NOT as uninterrupted")
              << std::endl;
    if (!full.starts_with("Error ")) break;
  }
  std::cout << Format(
      "{0} sizes, {1} failed, {2} of them naming the path and the full disk, {3} reruns as "
      "uninterrupted\n",
      sizes, failed, named, same);
  return failed == named && same == sizes ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App commandLine("Times the frames of update runs over releases of many files.", "update_frames");
  commandLine.add_option("--files", options.files, "Files in each release")->capture_default_str();
  commandLine.add_option("--changes", options.changes, "Files that each later release changes; all unless given");
  commandLine.add_option("--revisions", options.revisions, "Releases 1.0.1 to 1.0.N, run in turn")
      ->capture_default_str();
  commandLine.add_flag("--segmented", options.segmented, "Run the segmented downloader");
  commandLine.add_option("--dirty", options.dirtyMiB, "MiB written, without a sync, just before each run");
  commandLine.add_option("--busy-disk", options.busyMiB, "MiB written and synced again and again alongside each run");
  commandLine.add_flag("--kill-in-sweep", options.killInSweep,
                       "Also run the last release killed in its sweep, and compare with an uninterrupted run");
  commandLine.add_option("--full-disk", options.fullDisk,
                         "Sweep the free space of this small file system, which gets the data, under the last update");
  commandLine.add_option("--step", options.stepKiB, "KiB between two sizes of free space")->capture_default_str();
  commandLine.add_option("--programs", options.programs, "The folder of pack and update_resources")
      ->capture_default_str();
  try {
    commandLine.parse(argc, argv);
    return options.fullDisk.empty() ? Measure(options) : SweepFullDisk(options);
  } catch (const CLI::ParseError& error) {
    return commandLine.exit(error);
  } catch (const std::exception& error) {
    std::cerr << "update_frames: " << error.what() << '\n';
    return 1;
  }
}
