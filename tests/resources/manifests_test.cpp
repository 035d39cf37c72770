/*
 * Checks how manifests are read, written, compared and turned into local file names, and how
 * version numbers and the update map behave. JSON text becomes a manifest whose entries are shared
 * pointers; comparing a local with a remote manifest gives the entries to fetch, and comparing a
 * built-in with a local one gives the map from a name to its stored file. The hints, filters and
 * map are process-wide state that steers these calls, so a test sets a hint before the call it
 * affects.
 */
#include "base/file.h"
#include "resources/app_updater_hints.h"
#include "resources/assets_file_system.h"
#include "resources/filter_version_manifest.h"
#include "resources/http_request.h"
#include "resources/pending_saves.h"
#include "resources/resource_paths.h"
#include "resources/update_res_map.h"
#include "resources/version.h"
#include "resources/version_exceptions.h"
#include "resources/version_manifest_parser.h"
#include "support/process.h"
#include "support/resource_release.h"
#include "support/test_app.h"

namespace {

using namespace Tessaroc;
using namespace Tessaroc::AppUpdaterLib::Runtime;
using namespace Testing;
using testing::ElementsAre;
using Parser = VersionManifestParser;

class ResourcesTest : public testing::Test {
 protected:
  static std::string Names(const FileDescList& files) {
    std::string names;
    for (const FileDescPtr& file : files) names += file->N;
    return names;
  }

  TestApp app;
  AppUpdaterHints& hints = AppUpdaterHints::Instance();
};

TEST(VersionTest, ComparesByNumberAndRefusesOtherForms) {
  using enum Version::VersionCompareResult;
  // The first part that differs decides, and parts compare as numbers: 10 is above 9 though "10"
  // sorts before "9" as text, and 01 equals 1.
  const std::tuple<const char*, const char*, Version::VersionCompareResult> cases[] = {
      {"1.2.3", "1.3.0", LowerForMinor},   {"2.0.0", "1.9.9", HigherForMajor}, {"01.2.3", "1.2.3", Equal},
      {"1.2.10", "1.2.9", HigherForPatch}, {"1.9.9", "2.0.0", LowerForMajor},  {"1.2.3", "1.2.4", LowerForPatch}};
  for (const auto& [a, b, result] : cases) EXPECT_EQ(Version(a).CompareTo(Version(b)), result) << a << " " << b;
  for (const char* bad : {"", "1.2", "12345.1.1", "1x2x3", "1.2.3.4", "1.2.+3", "1.2.3\n"}) {
    EXPECT_THROW(Version{bad}, Exceptions::InvalidVersionStringException) << bad;
  }
  const auto message = [](auto&& use) {
    try {
      use();
    } catch (const Error& error) {
      return std::string(error.what());
    }
    return std::string("nothing thrown");
  };
  EXPECT_EQ(message([] { Version{"1.2"}; }), "Invalid version number : 1.2 !");
  EXPECT_EQ(message([] { Version{""}; }), "Invalid version null number !");

  // The pattern lets a part be empty. Such a version is written as it stands, and fails only where a number is asked.
  const Version gap("1..3");
  EXPECT_EQ(gap.GetVersionString(), "1..3");
  EXPECT_EQ(Version().ToString(), "Version : ..1");
  EXPECT_EQ(Version().Clone().GetVersionString(), "..1");
  EXPECT_THROW(gap.MinorNum(), FormatError);
  EXPECT_THROW(Version().MajorNum(), FormatError);
  EXPECT_THROW(gap.CompareTo(Version("1.2.3")), FormatError);
  EXPECT_THROW(Version("1.2.").IncrementOneForPatch(), FormatError);
  Version next("1.2.9");
  next.IncrementOneForPatch();
  EXPECT_EQ(next.ToString(), "Version : 1.2.10");
  next.Patch = "2147483647";
  next.IncrementOneForPatch();
  EXPECT_EQ(next.Patch, "2147483648");

  // What goes into app_info.x is three numbers, or nothing.
  EXPECT_EQ(WithRevision("1.4.12", "57"), "1.4.57");
  for (const auto& [version, revision] :
       {std::pair("1..12", "57"), std::pair("1.4.12", ""), std::pair("1.4.12", "x"), std::pair("1.4.12", "12345")}) {
    EXPECT_EQ(message([&] { WithRevision(version, revision); }), "Invalid method call ! method name : WithRevision!")
        << version << " " << revision;
  }
}

TEST_F(ResourcesTest, ABadHintValueChangesNothingButTheStoreHint) {
  using enum AppUpdaterHintName;
  hints.SetHintValue(ENABLE_GOOGLE_DOWNLOAD, 1);
  // The refused 2 still turns the flag set above to false, while the manifest format keeps its 1.
  // Hint 13 takes a 2 without an error.
  EXPECT_THROW(hints.SetHintValue(ENABLE_GOOGLE_DOWNLOAD, 2), ArgumentError);
  EXPECT_THROW(hints.SetHintValue(VMS_MANIFEST_FORMAT, 2), ArgumentError);
  hints.SetHintValue(static_cast<AppUpdaterHintName>(13), 2);
  EXPECT_FALSE(hints.EnableGoogleDownLoad);
  EXPECT_EQ(hints.GetHintValue(VMS_MANIFEST_FORMAT), 1);
}

TEST_F(ResourcesTest, NamesFilesByKindAndDigest) {
  WriteFile(app.PackageFolder() + "/Assets/Resources/appupdater.json", R"({"remoteRoot": "r", "localDataRoot": "Db"})");
  hints.LowerLuaName = true;
  // The digest m goes before the last dot of the whole path, or at the end without a dot; an
  // engine resource ending in .json keeps its name. The remote name tells the kind, with or
  // without the remote root r in front. Entries under data/ go below localDataRoot, here Db, and
  // LowerLuaName lowers the whole of Lua/Main.json.
  const std::array<const char*, 3> cases[] = {{"ui/A.ab", "resource/x", "ui/A_m.ab"},
                                              {"ui/A.json", "r/resource/x", "ui/A.json"},
                                              {"Lua/Main.json", "data/x", "Db/lua/main_m.json"},
                                              {"data/items", "data/x", "Db/data/items_m"},
                                              {"pack.old/items", "resource/x", "pack_m.old/items"}};
  for (const auto& [name, remote, local] : cases) {
    EXPECT_EQ(ResourcePaths::GetUpdateFileRelativeLocalPath({name, 1, "m", remote}), local);
  }
  using enum UpdateResourceType;
  const std::tuple<UpdateResourceType, bool, bool, const char*> manifests[] = {
      {NormalResource, true, false, "res_resource.json%23m"},
      {NormalResource, true, true, "res_android.json%23m"},
      {NormalResource, false, true, "res_android.json"},
      {TableData, true, false, "res_data.json%23m"},
      {TableData, false, false, "res_data.json"},
      {TableData, true, true, "res_data.json%23m"}};
  // The legacy hint changes the name for engine resources but not for tables. A remote name
  // carries the digest behind %23, the escaped #, which would otherwise start a URL fragment.
  for (const auto& [type, remote, legacy, name] : manifests) {
    hints.EnableLegacyVersionSystem = legacy;
    EXPECT_EQ(ResourcePaths::GetResManifestName("m", type, remote), name)
        << Format("{0} {1} {2}", type, remote, legacy);
  }

  const std::string root = app.PersistentFolder() + "/assets";
  EXPECT_EQ(AssetsFileSystem::GetWritePath(""), "");
  // An empty path stays empty. By default the path is appended to the root as it stands, doubled
  // slashes included; with the flag set the slashes are collapsed, the suffix is added and the
  // parent folder is created.
  EXPECT_EQ(AssetsFileSystem::GetWritePath("/a//c"), root + "//a//c");
  EXPECT_EQ(AssetsFileSystem::GetWritePath("/a//b/c", true, ".txt"), root + "/a/b/c.txt");
  EXPECT_TRUE(FolderExists(root + "/a/b"));
}

TEST_F(ResourcesTest, AManifestKeepsItsOrderAndIsReadByAnotherParser) {
  // The file_list nested in "other" must not be taken for the manifest's own. Names lose outer
  // spaces, an entry such as p#10#m splits into remote name, size and digest, and an empty digest
  // is accepted.
  const auto manifest = Parser::Parse(
      R"({"other": [{"file_list": 1}], "file_list": {" z\"\t\u00e9 ": "p#10#m", "a": "q#0#"}, "cdn_address": "c"})");
  ASSERT_EQ(manifest->Count(), 2u);
  EXPECT_EQ(*manifest->Datas[0], (FileDesc{"z\"\té", 10, "m", "p#10#m"}));
  EXPECT_EQ(manifest->Datas[0]->GetRNUTF8(), "p%2310%23m");

  const std::string written(AsText(Parser::Serialize(*manifest)));
  const char* echo = "import json, sys; print(json.dumps(json.loads(sys.argv[1])))";
  EXPECT_EQ(RunProgram({"/usr/bin/python3", "-c", echo, written}).output,
            R"({"cdn_address": "c", "remote_address": "", "crypt_compress_magic": "", )"
            R"("file_list": {"z\"\t\u00e9": "p#10#m", "a": "q#0#"}})"
            "\n");
  const std::string flat(AsText(Parser::SerializeLegacy(*manifest)));
  EXPECT_EQ(Parser::Parse(flat)->Count(), 0u);
  EXPECT_EQ(Names(Parser::ParseLegacyManifest(flat)->Datas), Names(manifest->Datas));
}

TEST_F(ResourcesTest, AMalformedOrEscapingEntryFailsTheRead) {
  for (const char* bad : {"", "[]", "{", R"({"a": "p#1"})", R"({"a": "p#x#m"})", R"({"a": "p#2147483648#m"})",
                          R"({"a": 1})", R"({"a": {}})", R"({" ../a": "p#1#m"})", R"({"a/../../b": "p#1#m"})",
                          R"({"a\u0000": "p#1#m"})", R"({"a": "p#1#/../m"})", "{\"\xff\": \"p#1#m\"}"}) {
    // Besides broken JSON and wrong types this covers a size one above the 32-bit maximum, a path
    // that climbs out after its leading space is trimmed, a digest holding /../, an embedded NUL
    // and invalid UTF-8.
    EXPECT_THROW(Parser::ParseLegacyManifest(bad), FormatError) << bad;
    EXPECT_THROW(Parser::Parse(std::string(R"({"file_list": )") + bad + "}"), FormatError) << bad;
  }
}

// A stored name is built with the digest before the last dot, so app.x with digest info would
// become app_info.x, and g with caches the folder g_caches. The check therefore has to look at the
// finished local name, not at the entry's key.
TEST_F(ResourcesTest, AnEntryThatWouldBeStoredOnTheUpdatersOwnFilesFailsTheRead) {
  // By the name that an engine's ".json" file keeps, or by an MD5 that makes another name one of them.
  for (const char* own : {R"("res_data.json": "resource/x.json#1#m")", R"("res_android.json": "resource/x#1#m")",
                          R"("g_caches/a.json": "resource/x#1#m")", R"("g": "data/x#1#caches")",
                          R"("app.x": "data/x#1#info")", R"("update_res.x": "resource/x#1#map")",
                          R"("res.json%23m": "data/x#1#data")", R"("res.saving": "data/x#1#data.json")",
                          // The same places, reached through empty or "." pieces.
                          R"("./res_data.json": "resource/x.json#1#m")", R"("/res_android.json": "resource/x#1#m")",
                          R"(".//g_caches/a.json": "resource/x#1#m")", R"("./app.x": "data/x#1#info")"}) {
    EXPECT_THROW(Parser::ParseLegacyManifest(std::string("{") + own + "}"), FormatError) << own;
  }
  // A table file of that name lies apart, as res_data_m.json.
  for (const char* other : {R"("res_data.json": "data/x#1#m")", R"("ui/res_android.json": "resource/x#1#m")",
                            R"("my_caches/a.json": "resource/x#1#m")"}) {
    EXPECT_EQ(Parser::ParseLegacyManifest(std::string("{") + other + "}")->Datas.size(), 1u) << other;
  }
}

TEST_F(ResourcesTest, EachModeSelectsItsEntries) {
  using enum ResSyncMode;
  const auto local = Parser::ParseLegacyManifest(R"({"s": "s#1#1", "c": "c#1#1", "d": "d#1#1", "gone": "g#1#1"})");
  const auto remote =
      Parser::ParseLegacyManifest(R"({"s": "s#1#1", "c": "c#1#2", "d": "d#1#2", "n": "n#1#1", "o": "o#1#1"})");
  const VersionManifest::Filter skip = [](std::string& name) { return name[0] == 'c' || name[0] == 'n'; };

  // FULL takes what is changed or new and ignores the filters here; "gone" exists locally alone
  // and is not listed. LOCAL takes changed entries, and with its filter also the new ones the
  // filter does not name: c and d changed, n is skipped, o is added. SUB_GROUP drops whatever its
  // filter names and throws without one. The last filter counts under FULL once the hint below is
  // set.
  EXPECT_EQ(Names(local->CalculateDifference(*remote, FULL, skip, skip, skip)), "cdno");
  EXPECT_EQ(Names(local->CalculateDifference(*remote, LOCAL)), "cd");
  EXPECT_EQ(Names(local->CalculateDifference(*remote, LOCAL, {}, skip)), "cdo");
  EXPECT_EQ(Names(local->CalculateDifference(*remote, SUB_GROUP, skip)), "do");
  EXPECT_THROW(local->CalculateDifference(*remote, SUB_GROUP), ArgumentNullError);
  hints.EnableTableLanDataFliterUpdate = true;
  EXPECT_EQ(Names(local->CalculateDifference(*remote, FULL, {}, {}, skip)), "do");

  using Filters = FilterVersionManifestParser;
  std::vector<std::string> deferred;
  Filters::SetDeferredFileSink([&](const std::string& pack, FileDescPtr file) { deferred.push_back(pack + file->N); });
  Filters::InitFilterVersionManifest(R"({"c": "1#old"})", FilterManifestType::PackagePartialFilter);
  Filters::InitFilterVersionManifest(R"({" d ": "3#P", "s": "3#P"})", FilterManifestType::RemotePartialFilter);
  // A missing pack, a bad number and a name repeated once trimmed are refused, and the earlier
  // filter stays in force, as the next check shows.
  for (const char* bad : {R"({"a": "3"})", R"({"a": "x#P"})", R"({"a": "3#P", " a": "3#P"})"}) {
    EXPECT_THROW(Filters::InitFilterVersionManifest(bad, FilterManifestType::RemotePartialFilter), FormatError);
  }
  EXPECT_EQ(AsText(Filters::Serialize(*Filters::FilterManifest())), R"({"d":"3#P","s":"3#P"})");
  EXPECT_EQ(Names(local->CalculateDifference(*remote, FULL_FILTER)), "cdno");
  hints.EnablePartialDownLoad = true;
  // With partial downloads on, d belongs to pack P and goes to the sink instead of the list. s is
  // in the pack too but unchanged, so it is not deferred.
  EXPECT_EQ(Names(local->CalculateDifference(*remote, FULL_FILTER)), "cno");
  EXPECT_THAT(deferred, ElementsAre("Pd"));
}

TEST_F(ResourcesTest, AFileOnTheDiskIsTakenOverAndSharedEntriesAreRecycledOnce) {
  hints.EnableCalcDiffCheckFile = true;
  const auto local = Parser::ParseLegacyManifest("{}");
  const auto remote = Parser::ParseLegacyManifest(
      Format(R"({{"a": "{0}", "b": "{1}"}})", RemoteName("data", "a", "A"), RemoteName("data", "b", "B")));
  // Both files hold "A", which fits the digest of a but not of b. So a is entered in the local
  // manifest without a download and b stays in the difference.
  for (const FileDescPtr& entry : remote->Datas) WriteFile(ResourcePaths::GetUpdateFileLocalPath(*entry), "A");
  const FileDescList difference = local->CalculateDifference(*remote, ResSyncMode::FULL, {}, {}, {}, true);
  EXPECT_EQ(Names(difference), "b");
  EXPECT_EQ(Names(local->Datas), "a");

  remote->Recycle();
  local->Recycle();
  // a was in both manifests but enters the pool once, when its last holder is recycled; b is still
  // held by `difference`.
  EXPECT_THAT(Parser::Pools().ToString(), testing::EndsWith(": 1"));
}

// Manifests of a kind share their entries, so no write or recycling of one manifest may reach an entry that another
// still holds.
TEST_F(ResourcesTest, AnEntryStillHeldElsewhereIsNeitherRewrittenNorHandedToAnotherRead) {
  const std::string a = RemoteName("data", "a", "A");
  const std::string text = Format(R"({{"a": "{0}", "b": "{1}", "c": "c#1#1"}})", a, RemoteName("data", "b", "B"));
  const auto installed = Parser::ParseLegacyManifest(text);
  // The same entries, in another order, and one that differs.
  const auto round = Parser::ParseLegacyManifest(
      Format(R"({{"c": "c#1#1", "b": "{0}", "a": "{1}"}})", RemoteName("data", "b", "B2"), a), installed.get());
  // These compare pointers: an entry equal to an installed one is reused even at another position,
  // while b, with a new digest, gets an object of its own.
  EXPECT_EQ(round->Datas[0], installed->Datas[2]);
  EXPECT_NE(round->Datas[1], installed->Datas[1]);
  EXPECT_EQ(round->Datas[2], installed->Datas[0]);

  const FileDescPtr updated = Parser::ParseLegacyManifest(R"({"c": "c#2#2"})")->Datas[0];
  round->UpdateInnerFile(updated);
  EXPECT_EQ(round->Datas[0], updated);
  EXPECT_EQ(installed->Datas[2]->RN, "c#1#1");

  round->Recycle();
  // Four entries are more than `round` held, so an object wrongly given back by it would be reused
  // here and be caught below.
  const auto next = Parser::ParseLegacyManifest(R"({"x": "x#1#1", "y": "y#1#1", "z": "z#1#1", "w": "w#1#1"})");
  EXPECT_EQ(Names(installed->Datas), "abc");
  EXPECT_EQ(installed->Datas[0]->RN, a);
  EXPECT_EQ(updated->RN, "c#2#2");
  for (const FileDescPtr& entry : next->Datas) {
    EXPECT_THAT(installed->Datas, testing::Not(testing::Contains(entry)));
    EXPECT_NE(entry, updated);
  }
}

TEST_F(ResourcesTest, TheMapIsRepairedFromTheManifestsAndGoesWhenEmpty) {
  const std::string file = AssetsFileSystem::GetWritePath("update_res_map.x");
  InstalledManifests manifests{Parser::ParseLegacyManifest(R"({"a": "a#1#1", "b": "b#1#1", "c": "c#1#1"})"),
                               Parser::ParseLegacyManifest(R"({"n": "n#1#1", "a": "a#1#2", "b": "b#1#1"})")};
  UpdateResMapParser::ReadUpdateResMap(manifests);
  EXPECT_TRUE(UpdateResMapParser::ResLoadMap()->ResMap.empty());
  // An empty object, a cut-off text and a repeated key each count as damage. The rebuilt map lists
  // the local entries that are new or differ from the built-in ones: n and a, but not the equal b
  // or the built-in c.
  for (const char* damaged : {"{}", "{\"a\":", R"({"a": "1", "a": "2"})"}) {
    WriteFile(file, damaged);
    UpdateResMapParser::ReadUpdateResMap(manifests);
    PendingSaves::Finish();  // The repaired map is saved off the main thread.
    EXPECT_EQ(ReadTextFile(file), R"({"n":"n_1","a":"a_2"})");
    EXPECT_EQ(UpdateResMapParser::ResLoadMap()->GetResLocalFileName("a"), "a_2");
  }
  // With both manifests equal the map has no items, and an empty map is stored by removing its
  // file.
  manifests.LocalResManifest = manifests.BuiltInResManifest;
  UpdateResMap::RegenUpdateResMap(manifests, true);
  EXPECT_FALSE(FileExists(file));

  // A table of the same name as an engine resource takes its item; a kind without both manifests adds nothing.
  const auto engine = [](const char* md5) {
    return Parser::ParseLegacyManifest(Format(R"({{"a.json": "resource/a.json#1#{0}"}})", md5));
  };
  const auto tables = Parser::ParseLegacyManifest(R"({"a.json": "data/a.json#1#3"})");
  const auto regenerated = [&](const VersionManifestPtr& builtInTables) {
    return UpdateResMap::RegenUpdateResMap(engine("1"), engine("2"), builtInTables, tables, false)
        .GetResLocalFileName("a.json");
  };
  // Without a built-in table manifest the tables are passed over and the engine's a.json keeps its
  // name. With one, the table's a_3.json takes the same key.
  EXPECT_EQ(regenerated(nullptr), "a.json");
  EXPECT_EQ(regenerated(manifests.BuiltInResManifest), "a_3.json");

  // The map's removal waits for the saves queued before it, but leaves their failure to whoever queued them.
  const std::string other = AssetsFileSystem::GetWritePath("other.x");
  WriteFile(file, "{}");
  SetFileSeam([&](FileOperation operation, const std::string& path) {
    return operation == FileOperation::Write && path.starts_with(other) ? ENOSPC : 0;
  });
  PendingSaves::Save(other, Bytes{1});
  UpdateResMap().Store();
  // The seam may go now because storing the empty map has waited for the failing write; the
  // failure is kept until Settle throws it.
  SetFileSeam(nullptr);
  EXPECT_FALSE(FileExists(file));
  EXPECT_THROW(PendingSaves::Settle(), IoError);
}

}  // namespace

namespace {

TEST(ManifestSizeTest, AGameOfThreeHundredThousandFilesFitsTheLargestDocument) {
  VersionManifest manifest;
  manifest.CdnAddress = manifest.RemoteAddress = "https://cdn.example/game";
  for (int i = 0; i < 300'000; ++i) {
    const std::string name = Format("ui/{0:0>53}.x", i);  // 60 characters
    const std::string md5 = Md5Of(name);
    manifest.Datas.push_back(
        std::make_shared<FileDesc>(FileDesc{name, 99'999'999, md5, Format("{0}#99999999#{1}", name, md5)}));
  }
  const std::string text(AsText(Parser::SerializeVms(manifest)));
  // A manifest above this bound could never be loaded, since HttpRequest fails each attempt at a
  // larger body.
  EXPECT_LT(text.size(), HttpRequest::kLargestDocument);
  EXPECT_EQ(Parser::Parse(text)->Datas.size(), 300'000u);
}

}  // namespace
