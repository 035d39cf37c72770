/*
 * Measures content downloads from a local nginx and the sizing of many keys. Download fetches
 * every bundle through the catalogue while stepping the application, and reports memory growth and
 * the longest frame next to the time. CurlAndSha256sum fetches and hashes the same kind of files
 * with command-line tools as the reference. DownloadSize needs no server, as it only asks how much
 * a made-up listing would download.
 */
#include <malloc.h>

#include <ctime>
#include <fstream>
#include <thread>

#include "base/crypto.h"
#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "host/content/stowables.h"
#include "support/compare.h"
#include "support/content.h"
#include "support/nginx.h"

namespace {

using namespace Tessaroc;
namespace Stowables = Host::Stowables;

/// Bundles of random bytes, which is all that a download knows of them.
struct Cdn {
  Cdn(int count, int mebibytes) {
    for (int i = 0; i < count; ++i) {
      const std::string name = std::to_string(i);
      const Bytes block = Crypto::RandomBytes(1 << 20);
      File file(nginx.Root() + "/" + name, File::Mode::Truncate);
      // One random block is repeated to reach the size, so 512 MiB needs only 1 MiB in memory.
      for (int written = 0; written < mebibytes; ++written) file.Write(block);
      const std::string digest = ToHex(Crypto::DigestFile(Crypto::Hash::Sha256, nginx.Root() + "/" + name));
      listing.bundles.push_back({name, nginx.Url("/" + name), file.Size(), digest});
      listing.assets.push_back({name, name, {"all"}});
    }
  }

  Testing::Nginx nginx;
  Host::Catalogue::Listing listing;
};

double ResidentMebibytes() {
  // The second field of statm is the resident size in pages, hence the multiplication by the page
  // size.
  double size = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double ThreadMilliseconds() {
  timespec time{};
  // CPU time of this thread alone, so waiting and the work of other threads do not lengthen a
  // frame.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

Bench::Body Download(int count, int mebibytes) {
  return [=](benchmark::State& state) {
    const Cdn cdn(count, mebibytes);
    Testing::TestApp app;
    Testing::InstallCatalogue(app, Testing::SignCatalogue(cdn.listing));
    // Hands freed heap pages back to the system first; otherwise the download could reuse them and
    // its growth would look too small.
    malloc_trim(0);
    const double before = ResidentMebibytes();
    double peak = before, longestFrame = 0;
    for (auto _ : state) {
      const Host::ScopedHandle download = Stowables::Download({"all"});
      while (!download.IsDone()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double start = ThreadMilliseconds();
        app.Step(0);
        longestFrame = std::max(longestFrame, ThreadMilliseconds() - start);
        peak = std::max(peak, ResidentMebibytes());
      }
      if (!download.Succeeded()) return state.SkipWithError(download.Error().c_str());
      // Without this the next iteration would find the bundles in the cache and download nothing.
      RemoveFolder(Stowables::CacheFolder());
    }
    state.counters["added MiB"] = peak - before;
    state.counters["longest frame ms"] = longestFrame;
  };
}

Bench::Body CurlAndSha256sum(int count, int mebibytes) {
  return [=](benchmark::State& state) {
    const Cdn cdn(count, mebibytes);
    for (auto _ : state) {
      const Testing::TempFolder folder;
      // Here $1 is the folder and $2 the address pattern; the "sh" before them fills $0. Curl
      // expands [0-199] into 200 addresses and puts each number in place of #1 as the file name.
      const std::string script = R"(curl -sf --parallel -o "$1/#1" "$2" && sha256sum "$1"/*)";
      const std::string addresses = cdn.nginx.Url(Format("/[0-{0}]", count - 1));
      if (Testing::RunProgram({"sh", "-c", script, "sh", folder.Path(), addresses}).exitCode != 0)
        return state.SkipWithError("curl failed");
    }
  };
}

Bench::Body DownloadSize(int keyCount) {
  return [=](benchmark::State& state) {
    Host::Catalogue::Listing listing;
    for (int i = 0; i < keyCount; ++i) {
      // Every tenth key opens a new bundle that the next nine share, so 50,000 keys make 5,000
      // bundles. Key 0 opens one, so back() always has an element.
      if (i % 10 == 0)
        listing.bundles.push_back({std::to_string(i), "http://cdn.example/bundle", 1000, Format("{0:064x}", i)});
      listing.assets.push_back({Format("Assets/Item{0}.pretil", i), listing.bundles.back().key});
    }
    Testing::TestApp app;
    Testing::InstallCatalogue(app, Testing::SignCatalogue(listing));
    // The catalogue is loaded once, outside the timed loop, so only the size query is measured.
    const Stowables::CataloguePtr catalogue = Stowables::Initialize().WaitForResult();
    for (auto _ : state) {
      const Host::ScopedHandle size = Stowables::DownloadSize(catalogue->Keys());
      app.Step();
      benchmark::DoNotOptimize(size.Result());
    }
  };
}

const bool kMany =
    Bench::Compare("content: 200 bundles of 1 MiB, against curl+sha256sum", Download(200, 1), CurlAndSha256sum(200, 1));
const bool kLarge =
    Bench::Compare("content: a bundle of 512 MiB, against curl+sha256sum", Download(1, 512), CurlAndSha256sum(1, 512));
const bool kSize =
    Bench::Compare("content: size of 50,000 keys, against 5,000", DownloadSize(50'000), DownloadSize(5'000));

}  // namespace
