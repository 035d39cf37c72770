/*
 * Runs the legacy manager and the newer loader over the same bundle files and checks what each
 * serves, reports and keeps open. The first test makes a real update from an nginx server and
 * starts both managers on the result. The parameterised tests run once for each manager, on files
 * installed or damaged before start-up. The last of them plays random moves, and compares the
 * bundles that are open with RandomGame's own count of held paths.
 */
#include <random>

#include "bundles_fixture.h"
#include "support/nginx.h"
#include "support/updater_rig.h"

namespace {

using namespace Tessaroc;
using namespace Testing;

TEST(UpdatedBundlesTest, EachLoaderServesTheDownloadOrElseTheBuiltInCopy) {
  Nginx nginx;
  UpdaterRig rig(nginx.Root(), {nginx.Url(), nginx.Url()});
  const Release second{2, BundleFiles({{"ui", {{"title.txt", "new"}}}, {"extra", {{"word.txt", "extra"}}}})};
  rig.Install({1, BundleFiles({{"ui", {{"title.txt", "old"}}}})});
  rig.Offer(second);
  ASSERT_EQ(rig.Run(), "updated");

  // Starts the newer loader, then the legacy one, so a result reads as two reports, the legacy
  // text and the newer text. The frames must run before the return, since the callback writes to
  // the local texts.
  const auto served = [&](const std::string& path) {
    rig.app.Restart();
    std::string texts = StartUp(rig.app, false) + StartUp(rig.app, true) + " ";
    texts += TextOf(Legacy::Load(path));
    Loader::Load(path, true, [&](const auto& asset) { texts += " " + TextOf(asset); });
    rig.app.StepFrames(5);
    return texts;
  };
  EXPECT_EQ(served("UI/Title"), "readyready new new");
  EXPECT_EQ(served("extra/word"), "readyready extra extra");

  // Only the newer loader falls back from a copy that is damaged.
  const std::string download = rig.Stored("ui_" + Md5Of(second.resources.at("ui.x")) + ".x");
  WriteFile(download, "damaged");
  EXPECT_EQ(served("ui/title"), "readyready none old");
  RemoveFile(download);
  EXPECT_EQ(served("ui/title"), "readyready old old");
}

/// True is the legacy manager.
class BothLoadersTest : public BundlesTest, public testing::WithParamInterface<bool> {};

TEST_P(BothLoadersTest, ADamagedFileGivesOneError) {
  const std::string stored = app.PersistentFolder() + "/assets/";
  const char* badList = "LoadFileListFailure";
  // Repeated bundle names and repeated dependencies stop the newer loader alone; the legacy
  // manager starts with them.
  const char* strictOnly = GetParam() ? "ready" : badList;
  const std::tuple<std::string, std::string, const char*> cases[] = {
      {BuiltIn("res_android.json"), "", "LoadResManifestFailure"},
      {BuiltIn("res_android.json"), "{\"\xff\": 1}", "LoadResManifestFailure"},
      {stored + "res_android.json", "{", "LoadResManifestFailure"},
      {BuiltIn("res_data.json"), "", "LoadDataManifestFailure"},
      {stored + "res_data.json", R"({"file_list": {"a": "b"}})", "LoadDataManifestFailure"},
      {stored + "update_res_map.x", "{", "ready"},
      {stored + "updated_list.x", "", badList},
      {BuiltIn("file_list.x"), "{}", badList},
      {BuiltIn("file_list.x"), R"({"Tables": {"Name": "a"}})", badList},
      {BuiltIn("file_list.x"), R"({"Tables": [{"Name": "a", "Dependencies": [1]}]})", badList},
      {BuiltIn("file_list.x"), R"({"Tables": [{"Name": "a"}, {"Name": "a"}]})", strictOnly},
      {BuiltIn("file_list.x"), R"({"Tables": [{"Name": "a", "Dependencies": ["b", "b"]}, {"Name": "b"}]})", strictOnly},
      {BuiltIn("file_list.x"), R"({"Tables": [{"Name": "a", "Dependencies": ["unknown"], "Size": [{}]}]})", "ready"},
  };
  for (const auto& [path, content, report] : cases) {
    Install({});
    RemoveFolder(stored);
    // Written before the case's own content, so that the case which damages this map replaces it.
    // Where updated_list.x is absent, the built-in list is still read.
    WriteFile(stored + "update_res_map.x", R"({"file_list.x": "updated_list.x"})");
    WriteFile(path, content);
    ASSERT_EQ(StartUp(app, GetParam()), report) << path << ": " << content;
    if (report == std::string("ready")) continue;
    EXPECT_THROW(GetParam() ? void(Legacy::Load("a")) : Loader::Load("a", false, {}), NullReferenceError);
    if (GetParam()) {
      EXPECT_TRUE(!Legacy::ABConfigOperate() && !Legacy::GetItem("a") && !Legacy::ABExist("a"));
    }
  }
}

// The manifest is valid when start-up begins and broken soon after. A later read would give
// LoadResManifestFailure, as the same content does in the cases above.
TEST_P(BothLoadersTest, TheStoredManifestIsReadBeforeTheBuiltInOneIsAskedFor) {
  Install({});
  const std::string stored = app.PersistentFolder() + "/assets/res_android.json";
  WriteFile(stored, "{}");
  if (GetParam()) Host::SceneObject::Create("Legacy")->AddComponent<Bundles::ABMgr>();
  std::string report;
  (GetParam() ? Legacy::Init : Loader::Initialize)([&] { report = "ready"; },
                                                   [&](auto error) { report = ToText(error); });
  // The newer loader gets no frame, so it must have read the file within Initialize; the legacy
  // manager gets one.
  app.StepFrames(GetParam() ? 1 : 0);
  WriteFile(stored, "{");
  app.StepFrames(30);
  EXPECT_EQ(report, "ready");
}

/// Loads, releases and frames at random, also from inside callbacks, against a count of what is held.
class RandomGame {
 public:
  // Must not go above 10, because an index is read back from one digit: in "n7/a", path[1] - '0'
  // is 7 and substr(3) is "a".
  static constexpr int kBundles = 9;

  RandomGame(unsigned seed, bool legacy) : m_random(seed), m_legacy(legacy) {
    for (int i = 0; i < kBundles; ++i) {
      BundleSpec& bundle = bundles.emplace_back(Name(i), Files{{"a.txt", "a"}, {"b.txt", "b"}});
      // A bundle depends only on lower ones, which rules out cycles, so the recursion in Gather
      // and AskFor ends.
      for (int lower = 0; lower < i; ++lower) {
        if (Chance(3)) bundle.dependencies.push_back(Name(lower));
      }
      std::ranges::shuffle(bundle.dependencies, m_random);
    }
    if (seed % 2) bundles[Pick(kBundles)].assets.clear();
  }

  void Act() { Chance(2) ? Load() : Release(); }

  // Walks a copy, as Release changes m_held. With playing off, callbacks that still come start no
  // further moves.
  void ReleaseOneOfEach() {
    playing = false;
    for (const auto& [path, count] : std::map(m_held)) {
      if (count > 0) Release(path);
    }
  }

  /// The bundles that the held paths need, as far as they can load.
  std::set<std::string> Needed() const {
    std::set<std::string> needed;
    for (const auto& [path, count] : m_held) {
      if (count > 0) Gather(path[1] - '0', needed);
    }
    // The failed bundle itself is not added, only what it depends on. The set stays empty for the
    // legacy manager and never shrinks, so these bundles are expected even after the last release.
    for (const int failed : m_failedAndAskedFor) {
      for (const std::string& dependency : bundles[failed].dependencies) Gather(dependency[1] - '0', needed);
    }
    return needed;
  }
  bool HoldsAny() const {
    return std::ranges::any_of(m_held, [](const auto& entry) { return entry.second > 0; });
  }

  std::vector<BundleSpec> bundles;
  bool playing = true;

 private:
  static std::string Name(int bundle) { return Format("n{0}", bundle); }
  int Pick(int count) { return static_cast<int>(m_random() % count); }
  bool Chance(int oneIn) { return Pick(oneIn) == 0; }
  std::string AnyPath() { return Name(Pick(kBundles)) + (Chance(2) ? "/a" : "/b"); }

  void Gather(int bundle, std::set<std::string>& needed) const {
    if (bundles[bundle].assets.empty()) return;
    needed.insert(Name(bundle));
    for (const std::string& dependency : bundles[bundle].dependencies) Gather(dependency[1] - '0', needed);
  }

  /// The newer loader's failed bundles keep what they depend on, once anything has asked for them.
  void AskFor(int bundle) {
    if (bundles[bundle].assets.empty()) m_failedAndAskedFor.insert(bundle);
    for (const std::string& dependency : bundles[bundle].dependencies) AskFor(dependency[1] - '0');
  }

  // The needed bundles are checked before any further move, since such a move could release them.
  void OnLoaded(const std::string& path) {
    std::set<std::string> needed;
    Gather(path[1] - '0', needed);
    for (const std::string& name : needed) EXPECT_TRUE(Host::Bundle::LoadFromAny(name + ".id")) << path << " " << name;
    while (playing && Chance(2)) Act();
  }

  void Load() {
    const std::string path = AnyPath();
    ++m_held[path];
    if (!m_legacy) {
      AskFor(path[1] - '0');
      // The callback expects the real text, so it must not run for a path that cannot load. Such a
      // path keeps its count until Release takes it off.
      return Loader::Load(path, Chance(2), [=, this](const Bundles::AssetRef& asset) {
        EXPECT_EQ(TextOf(asset), path.substr(3));
        OnLoaded(path);
      });
    }
    const auto onAnswer = [=, this](Bundles::ABRequest* request) {
      if (request) return OnLoaded(path);
      // A null request means that the load failed and left no use to release.
      --m_held[path];
      if (playing && Chance(2)) Act();
    };
    Legacy::ABConfigOperate()->GetRequest(path, false)->LoadAsset(onAnswer, Chance(2));
  }

  void Release() { Release(AnyPath()); }
  // Also called for paths that are not held, which must change nothing. A legacy request that is
  // still loading keeps its use, so the count falls only once it is done. IsDone is read before
  // Delete, which may end the request.
  void Release(const std::string& path) {
    const Bundles::ABRequest* request = m_legacy ? Legacy::ABConfigOperate()->GetRequestFormLoaded(path) : nullptr;
    if (m_held[path] > 0 && (!m_legacy || request->IsDone())) --m_held[path];
    m_legacy ? Legacy::Delete(path) : Loader::UnLoad(path);
  }

  std::mt19937 m_random;
  bool m_legacy;
  std::map<std::string, int> m_held;
  std::set<int> m_failedAndAskedFor;
};

TEST_P(BothLoadersTest, WhatIsHeldStaysAndNothingElse) {
  for (unsigned seed = 0; seed < 40 && !HasFailure(); ++seed) {
    SCOPED_TRACE(seed);
    RandomGame game(seed, GetParam());
    Install(game.bundles);
    ASSERT_EQ(StartUp(app, GetParam()), "ready");
    for (int move = 0; move < 150; ++move) {
      game.Act();
      if (move % 3 == 0) app.Step();
    }
    game.playing = false;
    // Each round lets the loads settle, compares, then gives back one use of each held path. A
    // highest count of 2 makes three rounds, the last with nothing held, where only bundles below
    // a failed one may be open.
    for (bool last = false; !last && !HasFailure(); game.ReleaseOneOfEach()) {
      app.StepFrames(30);
      last = !game.HoldsAny();
      const std::set<std::string> needed = game.Needed();
      for (const BundleSpec& bundle : game.bundles)
        EXPECT_EQ(IsOpen(bundle.name), needed.contains(bundle.name)) << bundle.name;
    }
    EXPECT_FALSE(app.Logged("无效的删除操作"));
  }
}

INSTANTIATE_TEST_SUITE_P(Loaders, BothLoadersTest, testing::Bool());

}  // namespace
