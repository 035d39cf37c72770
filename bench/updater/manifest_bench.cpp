#include "base/format.h"
#include "resources/version_manifest_parser.h"
#include "support/compare.h"
#include "support/resource_release.h"

namespace {

using namespace Tessaroc;
using namespace Tessaroc::AppUpdaterLib::Runtime;

/// One entry in ten depends on the revision.
std::string ManifestText(int entries, int revision) {
  std::string text = R"({"file_list": {)";
  for (int i = 0; i < entries; ++i) {
    const std::string name = Format("characters/model{0}/body.x", i);
    const std::string content = Format("{0} {1}", i, i % 10 == 0 ? revision : 0);
    text += Format(R"({0}"{1}": "{2}")", i ? "," : "", name, Testing::RemoteName("resource", name, content));
  }
  return text + "}}";
}

Bench::Body ParseDiffAndWrite(int entries) {
  return [entries](benchmark::State& state) {
    const std::string localText = ManifestText(entries, 1);
    const std::string remoteText = ManifestText(entries, 2);
    for (auto _ : state) {
      const VersionManifestPtr local = VersionManifestParser::Parse(localText);
      const VersionManifestPtr remote = VersionManifestParser::Parse(remoteText);
      for (const FileDescPtr& file : local->CalculateDifference(*remote)) local->UpdateInnerFile(file);
      benchmark::DoNotOptimize(VersionManifestParser::Serialize(*local));
      remote->Recycle();
      local->Recycle();
    }
    DestroyGlobals();
  };
}

const bool kScaling =
    Bench::Compare("manifest: 50,000 entries against 5,000", ParseDiffAndWrite(50'000), ParseDiffAndWrite(5'000));

}  // namespace
