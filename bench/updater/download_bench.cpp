#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "base/file.h"
#include "base/text.h"
#include "msg/vms.pb.h"
#include "support/compare.h"
#include "support/nginx.h"
#include "support/process.h"
#include "support/resource_release.h"
#include "support/test_app.h"
#include "wirelet/codec/wirelet_util.h"

namespace {

using namespace Tessaroc;
using namespace Testing;

struct Load {
  int files;
  size_t size;
  int bytesPerSecond = 0;
};

constexpr Load kManySmall{2'000, 32 << 10};
// A whole update run with the single-file downloader takes about five frames a file, a sixtieth of a second each: a
// twentieth of the files keeps a run near ten seconds.
constexpr Load kFewSmall{100, 32 << 10};
constexpr Load kOneLarge{1, 512 << 20};

// The version service's answer is a file; nginx serves a file only to GET, so a POST is turned into one.
constexpr const char* kVersionService = "location = /vms { error_page 405 =200 $uri; }";

Release ReleaseOf(const Load& load) {
  Release release{2};
  for (int i = 0; i < load.files; ++i) release.resources[Format("f{0}.x", i)] = Noise(load.size, i);
  return release;
}

std::string VersionAnswer(const std::string& cdn, const Release& release, const Release::Versions& versions) {
  const std::string resources = cdn + "/version_list/res_android.json#" + versions.resources;
  const std::string tables = cdn + "/version_list/res_data.json#" + versions.tables;
  msg::GetResourceVersionResponse answer;
  msg::ResourceVersionInfo& resourceDetail = *answer.mutable_resourcedetail();
  resourceDetail.set_md5(versions.resources);
  resourceDetail.set_version(std::to_string(release.revision));
  resourceDetail.set_cdnaddr(resources);
  resourceDetail.set_remoteaddr(resources);
  msg::DataVersionInfo& dataDetail = *answer.mutable_datadetail();
  dataDetail.set_version(versions.tables);
  dataDetail.set_cdnaddr(tables);
  dataDetail.set_remoteaddr(tables);
  return std::string(AsText(WireletHelper::WireletUtil::Instance().GetSendBytesFromProto(answer).value()));
}

double CpuSecondsOfChildren() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// The number that follows `label` in a program's output.
double NumberAfter(const std::string& output, std::string_view label) {
  const size_t at = output.rfind(label);
  if (at == std::string::npos) throw std::runtime_error(Format("no \"{0}\" in its output", label));
  return std::strtod(output.c_str() + at + label.size(), nullptr);
}

std::string Ending(const std::string& output) {
  return output.substr(output.size() - std::min<size_t>(800, output.size()));
}

/// A release on nginx, a package that has none of its files, and a version service on the same nginx that names the
/// release. Ours is the updater's program, run from an empty data folder; the reference is a shell command run in an
/// empty folder beside "list" (for aria2c: each file's address and MD5), "config" (for curl: each file's address and
/// name), "sums" (for md5sum -c), "tee" (a script that fetches each file with curl, writing it and hashing it as it
/// comes, and checks the MD5) and "served" (the paths of the files that nginx serves, for md5sum alone).
class Downloads {
 public:
  Downloads(const Load& load, bool segmented, std::string reference)
      : m_load(load),
        m_segmented(segmented),
        m_reference(std::move(reference)),
        m_nginx({.bytesPerSecond = load.bytesPerSecond, .directives = kVersionService}) {
    const Release::Servers servers{m_nginx.Url(), m_nginx.Url()};
    WritePackage(m_work / "package");
    Release{1}.Install(m_work / "package", servers);
    const Release release = ReleaseOf(load);
    const Release::Versions versions = release.Publish(m_nginx.Root(), servers);
    m_nginx.Put("entry/test-wendril.json",
                Format(R"({{"_meta_auto_gen_": {{"id": "w1"}}, "servers": [{{"branch": "test", "url": "{0}/"}}]}})",
                       m_nginx.Url()));
    m_nginx.Put("vms", VersionAnswer(m_nginx.Url(), release, versions));
    WritePeerFiles(release);
  }

  Bench::Run operator()(bool ours) const { return ours ? RunOurs() : RunReference(); }

 private:
  void WritePeerFiles(const Release& release) const {
    std::string list;
    std::string config;
    std::string sums;
    std::string tee;
    std::string served;
    for (const auto& [name, content] : release.resources) {
      const std::string remoteName = RemoteName("resource", name, content);
      const std::string url = m_nginx.Url("/" + ReplaceAll(remoteName, "#", "%23"));
      list += Format("{0}\n checksum=md5={1}\n out={2}\n", url, Md5Of(content), name);
      config += Format("url = \"{0}\"\noutput = \"{1}\"\n", url, name);
      sums += Format("{0}  {1}\n", Md5Of(content), name);
      tee += Format("test \"$(curl -sf --noproxy '*' '{0}' | tee '{1}' | md5sum)\" = '{2}  -'\n", url, name,
                    Md5Of(content));
      served += m_nginx.Root() + "/" + remoteName + "\n";
    }
    WriteFile(m_work / "list", list);
    WriteFile(m_work / "config", config);
    WriteFile(m_work / "sums", sums);
    WriteFile(m_work / "tee", "set -e\n" + tee);
    WriteFile(m_work / "served", served);
  }

  Bench::Run RunOurs() const {
    std::filesystem::remove_all(m_work / "data");
    std::vector<std::string> command{BuildPath("bin/update_resources"), "--package=" + m_work / "package",
                                     "--data=" + m_work / "data", "--frames"};
    if (m_segmented) command.push_back("--segmented");
    const double cpuBefore = CpuSecondsOfChildren();
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = RunProgram(command);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (outcome.exitCode != 0 || !Contains(outcome.output, "Updated to 1.0.2")) {
      throw std::runtime_error(Format("update_resources: status {0}: {1}", outcome.exitCode, Ending(outcome.output)));
    }
    Bench::Run run{seconds};
    run.counters["frames/file"] = NumberAfter(outcome.output, "Frames: ") / m_load.files;
    run.counters["longestFrameMs"] = NumberAfter(outcome.output, "Longest: ");
    if (m_load.bytesPerSecond) run.counters["cores"] = (CpuSecondsOfChildren() - cpuBefore) / seconds;
    return run;
  }

  Bench::Run RunReference() const {
    std::filesystem::remove_all(m_work / "out");
    MakeFolders(m_work / "out");
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = RunProgram({"sh", "-c", "cd \"$0/out\" && " + m_reference, m_work.Path()});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (outcome.exitCode != 0) {
      throw std::runtime_error(Format("{0}: status {1}: {2}", m_reference, outcome.exitCode, Ending(outcome.output)));
    }
    return {seconds};
  }

  Load m_load;
  bool m_segmented;
  std::string m_reference;
  TempFolder m_work;
  Nginx m_nginx;
};

bool Pair(const std::string& name, Load load, bool segmented, std::string reference = {}) {
  const auto setUp = [=] {
    return
        [downloads = std::make_shared<Downloads>(load, segmented, reference)](bool ours) { return (*downloads)(ours); };
  };
  return Bench::CompareInTurns(name, setUp, !reference.empty());
}

const std::string kAria2 =
    "aria2c -q -j16 --auto-save-interval=0 --summary-interval=0 --file-allocation=none --no-proxy=127.0.0.1 -i ../list";
const std::string kCurl = "curl -sf --noproxy '*' -K ../config && md5sum -c --quiet ../sums";
const std::string kCurlTee = "sh ../tee";
// Only hashes the bytes, which the page cache holds: the least that checking them can take.
const std::string kMd5Only = "tr '\\n' '\\0' < ../served | xargs -0 md5sum > /dev/null";

const bool kSmall = Pair("segmented: 2,000 x 32 KiB against aria2c -j16", kManySmall, true, kAria2);
const bool kSmallCurl = Pair("segmented: 2,000 x 32 KiB against curl and md5sum", kManySmall, true, kCurl);
const bool kSmallSingle = Pair("resumable: 100 x 32 KiB against curl and md5sum", kFewSmall, false, kCurl);
const bool kLarge = Pair("segmented: 512 MiB against curl and md5sum", kOneLarge, true, kCurl);
const bool kLargeTee = Pair("segmented: 512 MiB against curl, tee and md5sum", kOneLarge, true, kCurlTee);
const bool kLargeFloor = Pair("segmented: 512 MiB against md5sum alone", kOneLarge, true, kMd5Only);
const bool kLargeSingle = Pair("resumable: 512 MiB against curl and md5sum", kOneLarge, false, kCurl);
const bool kLargeSingleTee = Pair("resumable: 512 MiB against curl, tee and md5sum", kOneLarge, false, kCurlTee);
const bool kLargeSingleFloor = Pair("resumable: 512 MiB against md5sum alone", kOneLarge, false, kMd5Only);
const bool kIdle = Pair("segmented: throttled server", {1, 1 << 20, 60'000}, true);
const bool kIdleSingle = Pair("resumable: throttled server", {1, 1 << 20, 500'000}, false);

}  // namespace
