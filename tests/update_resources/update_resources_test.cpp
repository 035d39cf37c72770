/*
 * Publishes revisions with the pack program, runs update_resources against them as a separate
 * process, and loads the result through ABMgr inside the test. Pack leaves the files in the folder
 * of cdn and the matching version answer on service, so an update sees whichever revision was
 * packed last. Installed state passes from run to run through the folders of app, which is why a
 * test packs its first revision as the package and later ones without it. Each test runs once for
 * each of the two downloaders.
 */
#include <google/protobuf/util/json_util.h>

#include <csignal>
#include <set>

#include "base/file.h"
#include "bundles/legacy/ab_mgr_handle.h"
#include "msg/vms.pb.h"
#include "support/faulty_server.h"
#include "support/nginx.h"
#include "support/process.h"
#include "support/resource_release.h"
#include "support/test_app.h"
#include "wirelet/codec/wirelet_util.h"

namespace {

using namespace Tessaroc;
using namespace Testing;
using testing::EndsWith;
using testing::HasSubstr;

/// What a user does: pack a package, publish later revisions, and run the example against them.
class UpdateResourcesTest : public testing::TestWithParam<bool> {
 protected:
  // Returns void because ASSERT_* leaves only the function it stands in; after a failed pack the
  // test itself goes on. With an empty address cdn serves the files, and a test that wants faults
  // passes the URL of its own server over the same folder.
  void Pack(const std::string& version, const std::string& title, bool asPackage, const std::string& address = {}) {
    WriteFile(work / "content/UI/title.txt", title);
    WriteFile(work / "content/UI/bundle.json", R"({"dependencies": ["Art"]})");
    // The second argument follows the title's length, so "old" and "new" both pass 3, while
    // "newer" passes 5 and "newest" 6.
    WriteFile(work / "content/Art/noise.bin", Noise(400'000, title.size()));
    WriteFile(work / "tables/items.bytes", title);
    std::vector<std::string> command{
        BuildPath("bin/pack"),           "resources",
        "--content=" + work / "content", "--tables=" + work / "tables",
        "--version=" + version,          "--address=" + (address.empty() ? cdn.Url() : address),
        "--service=" + service.Url("/"), "--cdn=" + cdn.Root()};
    if (asPackage) command.push_back("--package=" + app.PackageFolder());
    const Outcome packed = RunProgram(command);
    ASSERT_EQ(packed.exitCode, 0) << packed.output;

    // The program leaves its version answer as JSON, so it is parsed into the message and encoded
    // again before service offers it at /vms.
    msg::GetResourceVersionResponse answer;
    ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(ReadTextFile(cdn.Root() + "/version.json"), &answer).ok());
    service.Put("/vms", std::string(AsText(*WireletHelper::WireletUtil::Instance().GetSendBytesFromProto(answer))));
  }

  std::vector<std::string> UpdateCommand() const {
    std::vector<std::string> command{BuildPath("bin/update_resources"), "--package=" + app.PackageFolder(),
                                     "--data=" + app.PersistentFolder()};
    if (GetParam()) command.push_back("--segmented");
    return command;
  }

  // The exit code follows the output with no separator: a run that prints "Already at 1.0.1" with
  // a line break and exits with 0 gives "Already at 1.0.1\n0".
  std::string Update() {
    const Outcome outcome = RunProgram(UpdateCommand());
    return outcome.output + std::to_string(outcome.exitCode);
  }

  // Cutting off the root keeps the leading slash, so the results can be used as request paths for
  // Script, and the folder argument has to start with a slash too.
  std::vector<std::string> ServedFiles(std::string_view folder) const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cdn.Root())) {
      const std::string path = entry.path().string().substr(cdn.Root().size());
      if (entry.is_regular_file() && path.starts_with(folder)) paths.push_back(path);
    }
    return paths;
  }

  // A set makes two listings comparable whatever order the directory iterator takes. It holds
  // paths only, so differing contents go unnoticed.
  std::set<std::string> StoredFiles() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app.PersistentFolder())) {
      if (entry.is_regular_file()) files.insert(entry.path().string().substr(app.PersistentFolder().size()));
    }
    return files;
  }

  TestApp app;
  TempFolder work;
  Nginx cdn;
  FaultyServer service;
};

TEST_P(UpdateResourcesTest, PackedRevisionsReachTheLoader) {
  Pack("1.0.1", "old", true);
  EXPECT_EQ(Update(), "Already at 1.0.1\n0");
  Pack("1.0.2", "newer", false);
  const std::string output = Update();
  // The noise alone is 400,000 bytes, or 390.6 units of 1,024; only the first two digits are fixed
  // here.
  EXPECT_THAT(output, HasSubstr("[##############################] 39"));
  EXPECT_THAT(output, EndsWith("\nUpdated to 1.0.2\n0"));
  // The server now offers revision 1 to an installation at revision 2. The load further down shows
  // that the refusal left the newer files in place.
  Pack("1.0.1", "old", false);
  // The updater's own error line comes first, as the player shows it.
  EXPECT_EQ(Update(),
            "[ERROR][AppVersionCheckState] revision : 1 , local revision : 2 .\n"
            "Error 11: The revision that receive is small to local revision .\n1");

  using AssetBundleManager::Runtime::ABMgr;
  Host::SceneObject::Create("Bundles")->AddComponent<ABMgr>();
  ABMgr::Init({}, {});
  app.StepFrames(20);
  EXPECT_EQ(ABMgr::Load<Host::FileAsset>("ui/title")->Text(), "newer");
  // The bundle.json of UI names Art as a dependency, so loading ui/title alone holds the art
  // bundle once.
  EXPECT_EQ(ABMgr::GetItem("art")->UseCount(), 1);
}

TEST_P(UpdateResourcesTest, AnEndlessBodyDoesNotFillTheDisk) {
  FaultyServer endless(cdn.Root());
  Pack("1.0.1", "old", true, endless.Url());
  Pack("1.0.2", "newer", false, endless.Url());
  for (const std::string& path : ServedFiles("/resource/")) {
    // Sixty-four faults for each path keep repeated attempts from soon reaching a healthy answer.
    endless.Script(path, std::vector<FaultyServer::Fault>(64, {FaultyServer::Fault::Endless}));
  }
  Process update(UpdateCommand());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The count stays 0 until an endless body has ended. With the deadline, a program that never
  // lets go fails the next check instead of hanging the test.
  while (endless.MostEndlessBytes() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The first endless body has ended, because the program left it within what it buffers; the disk holds no more
  // than the release.
  EXPECT_GT(endless.MostEndlessBytes(), 0u);
  EXPECT_LT(endless.MostEndlessBytes(), 24u << 20);
  uint64_t stored = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(app.PersistentFolder())) {
    stored += entry.is_regular_file() ? entry.file_size() : 0;
  }
  // The limit is 2,097,152 bytes, about five times the noise in the release.
  EXPECT_LT(stored, 2u << 20);
}

TEST_P(UpdateResourcesTest, AnUpdateKilledInItsTableRoundIsFinishedByTheNextRun) {
  FaultyServer server(cdn.Root());
  Pack("1.0.1", "old", true, server.Url());
  Pack("1.0.2", "new", false, server.Url());
  ASSERT_THAT(Update(), EndsWith("\nUpdated to 1.0.2\n0"));
  TempFolder downloaded;
  // A copy of the installation at 1.0.2 lets the same step to 1.0.3 run twice, first undisturbed
  // and then killed.
  std::filesystem::copy(app.PersistentFolder(), downloaded.Path(), std::filesystem::copy_options::recursive);
  Pack("1.0.3", "newer", false, server.Url());
  ASSERT_THAT(Update(), EndsWith("\nUpdated to 1.0.3\n0"));
  const std::set<std::string> uninterrupted = StoredFiles();

  // Again from 1.0.2, killed while a table file hangs, once the downloaded bundles have been replaced.
  std::filesystem::remove_all(app.PersistentFolder());
  std::filesystem::copy(downloaded.Path(), app.PersistentFolder(), std::filesystem::copy_options::recursive);
  // The single-file downloader asks for the size first.
  for (const std::string& path : ServedFiles("/data/")) {
    (server.*(GetParam() ? &FaultyServer::Script : &FaultyServer::ScriptHead))(path, {{FaultyServer::Fault::Silence}});
  }
  {
    // The two earlier updates used this server too, so only requests after this count can show
    // that the new process has reached its tables.
    const size_t asked = server.Requests().size();
    Process update(UpdateCommand());
    const auto hangs = [&] {
      const std::vector<FaultyServer::Request> requests = server.Requests();
      return std::any_of(requests.begin() + asked, requests.end(),
                         [&](const auto& request) { return request.path.starts_with("/data/"); });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!hangs() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(hangs());
    // SIGKILL cannot be caught, so the program gets no chance to tidy up. Wait makes sure it is
    // gone before the next run uses the same folder.
    update.Signal(SIGKILL);
    update.Wait();
  }
  server.Release();
  // The bundles' round had recorded the revision.
  EXPECT_THAT(Update(), EndsWith("\nAlready at 1.0.3\n0"));
  // Equal listings mean that the missing table files were fetched although the revision already
  // matched, and that no extra temporary file stayed behind.
  EXPECT_EQ(StoredFiles(), uninterrupted);

  Pack("1.0.4", "newest", false, server.Url());
  EXPECT_THAT(Update(), EndsWith("\nUpdated to 1.0.4\n0"));
  using AssetBundleManager::Runtime::ABMgr;
  Host::SceneObject::Create("Bundles")->AddComponent<ABMgr>();
  ABMgr::Init({}, {});
  app.StepFrames(20);
  EXPECT_EQ(ABMgr::Load<Host::FileAsset>("ui/title")->Text(), "newest");
}

INSTANTIATE_TEST_SUITE_P(Downloaders, UpdateResourcesTest, testing::Bool());

}  // namespace
