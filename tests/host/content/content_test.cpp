/*
 * Checks bundles, signed catalogues and the loading of assets by key or label. The bundle and
 * catalogue tests build their input in memory or in the app's own folder. The others share a
 * fixture that publishes two bundles to a folder, serves that folder through a server with
 * scripted faults, and installs the resulting catalogue in the app. They count the server's
 * requests to tell a download from a use of the cache, and they step frames because callbacks and
 * releases take effect there.
 */
#include "support/content.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>

#include "base/crypto.h"
#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "host/content/bundle.h"
#include "host/content/stowables.h"
#include "support/faulty_server.h"

namespace Host {
namespace {

using Tessaroc::AsText;
using Tessaroc::ToBytes;
using testing::HasSubstr;
using Testing::WriteFile;
using Fault = Testing::FaultyServer::Fault;

class Sign final : public Component {
 public:
  void Describe(Fields& fields) override { fields("text", text); }
  Ref<FileAsset> text;
};

TEST(Bundle, FindsAssetsByShortNamesAndEndsThemButNotTheirCopies) {
  Testing::TestApp app;
  const std::string path = app.PersistentFolder() + "/a.bundle";
  // The second entry is cut-off JSON, so the bundle itself opens and only the loading of that one
  // asset fails.
  const std::string bytes(
      AsText(MakeBundle({{"Ui/Door.pretil", ToBytes(R"({"name": "Door"})")}, {"Bad.pretil", ToBytes("{")}})));
  WriteFile(path, bytes);

  // The bundle is ready only after a frame has run, and the caller then moves it out of the
  // finished operation.
  const auto opening = Bundle::OpenAsync(path);
  EXPECT_FALSE(opening->IsDone());
  app.Step();
  std::unique_ptr<Bundle> bundle = std::move(opening->result);
  // A name matches without regard to case, and both the full path and the bare file name lead to
  // the same object.
  const Ref<Template> door = bundle->Load("ui/door.PRETIL").As<Template>();
  EXPECT_EQ(bundle->Load("DOOR"), Ref<Asset>(door));
  EXPECT_FALSE(bundle->Load("Window"));
  EXPECT_FALSE(bundle->Load("Bad"));
  // Exactly one error is expected: the broken asset logs one, while the unknown "Window" gives
  // null silently.
  EXPECT_THAT(app.Errors(), testing::ElementsAre(HasSubstr("Bad.pretil")));

  // The copy is made while the template still lives. Dropping the bundle then turns `door` null
  // but leaves the copy alone.
  const Ref<SceneObject> copy = door->Instantiate();
  bundle.reset();
  EXPECT_TRUE(copy && !door);

  // A file cut in half and a missing file both give null here, not an exception.
  WriteFile(path, bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(Bundle::Open(path));
  EXPECT_FALSE(Bundle::Open(path + ".missing"));
}

TEST(Bundle, OneWrittenFromFilesHasTheBytesOfOneMadeInMemory) {
  Testing::TestApp app;
  const std::string folder = app.PersistentFolder();
  const Tessaroc::Bytes large = Tessaroc::Crypto::RandomBytes(3 << 20);
  WriteFile(folder + "/large.bin", AsText(large));
  ::chmod((folder + "/large.bin").c_str(), 0600);
  // The file's name sorts between the two entries held in memory, so adding files after those
  // entries would give other bytes.
  WriteBundle(folder + "/written.bundle", {{"a.txt", ToBytes("a")}, {"z.txt", ToBytes("z")}},
              {{"m/large.bin", folder + "/large.bin"}});
  EXPECT_EQ(Tessaroc::ReadFile(folder + "/written.bundle"),
            MakeBundle({{"a.txt", ToBytes("a")}, {"m/large.bin", large}, {"z.txt", ToBytes("z")}}));
  // A source that cannot be read throws, and no half-written bundle may stay behind at the target
  // path.
  EXPECT_THROW(WriteBundle(folder + "/none.bundle", {}, {{"gone", folder + "/gone"}}), Tessaroc::IoError);
  EXPECT_FALSE(Tessaroc::FileExists(folder + "/none.bundle"));
}

TEST(Catalogue, ASizeThatIsNoCountOfBytesRefusesTheCatalogue) {
  namespace Crypto = Tessaroc::Crypto;
  const Tessaroc::Bytes key = Crypto::RandomBytes(32);
  const std::string signedFile = Catalogue::Sign({"h", {{"b", "b", 7, std::string(64, '0')}}, {}}, key);
  // The signed file is a signature in base64, a newline, then the JSON, so everything after the
  // first newline is what was signed.
  const std::string json = signedFile.substr(signedFile.find('\n') + 1);
  // Signs the altered JSON with the same key, so the signature holds and a refusal can only come
  // from the size.
  const auto resigned = [&](std::string_view size) {
    const std::string altered = Tessaroc::ReplaceAll(json, R"("size":7)", Tessaroc::Format(R"("size":{0})", size));
    return Crypto::ToBase64(Crypto::Sign(key, Tessaroc::AsBytes(altered))) + "\n" + altered;
  };
  // The unchanged size is the control: it shows that signing again does not itself make a
  // catalogue unacceptable.
  EXPECT_NO_THROW(Catalogue(resigned("7"), Crypto::PublicKeyOf(key)));
  // Among these, 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit integer but not a
  // signed one.
  for (const char* size : {"-1", "1.5", "1e30", "18446744073709551615", "\"7\"", "null"}) {
    try {
      Catalogue(resigned(size), Crypto::PublicKeyOf(key));
      ADD_FAILURE() << size;
    } catch (const Tessaroc::FormatError& error) {
      EXPECT_THAT(error.what(), HasSubstr("the catalogue: bundles[0].size: expected")) << size;
    }
  }
}

class Addressable : public testing::Test {
 protected:
  Addressable() {
    // The sign's text lies in the other bundle, which is why "signs" lists "texts" as its
    // dependency below.
    const std::string sign = R"({"name": "Sign", "components": [{"type": "Sign", "fields": {"text": "words.txt"}}]})";
    Testing::InstallCatalogue(app,
                              Testing::PublishContent(cdn.Path(), server.Url(),
                                                      {{"signs", {{"Sign.pretil", sign}}, {"texts"}},
                                                       {"texts", {{"words.txt", "Keep out"}}, {}, {"all_texts"}}}));
    Tessaroc::TypeRegistry::Register<Sign, Component>("Sign");
  }

  // The unknown key adds nothing to the sum, so the result is the size of what the sign still
  // needs.
  int64_t SizeLeft() { return Stowables::DownloadSize({"Sign.pretil", "unknown"}).WaitForResult(); }

  // The server is built from this folder's path, so the folder has to be declared first; it is
  // then also destroyed last.
  Testing::TempFolder cdn;
  Testing::FaultyServer server{cdn.Path()};
  Testing::TestApp app;
};

TEST_F(Addressable, ALoadFetchesItsDependenciesAndHoldsThemUntilTheLastRelease) {
  bool called = false;
  const auto byLabel = Stowables::Load<FileAsset>("all_texts");
  byLabel.OnCompleted([&] { called = true; });
  EXPECT_FALSE(byLabel.IsDone());
  const Ref<FileAsset> words = byLabel.WaitForResult();
  const Ref<SceneObject> sign = Stowables::Instantiate("Sign.pretil").WaitForResult();
  // Two waits have finished by now, yet the callback has not run: it is left to the next frame.
  EXPECT_FALSE(called);
  EXPECT_EQ(sign->GetComponent<Sign>()->text, words);
  // One request for each bundle: the sign reuses the "texts" bundle that the load by label had
  // fetched.
  EXPECT_EQ(server.Requests().size(), 2u);

  EXPECT_FALSE(Stowables::Load<Template>("words.txt").WaitForResult());
  EXPECT_FALSE(Stowables::Load<FileAsset>("unknown").WaitForResult());
  EXPECT_TRUE(Stowables::ReleaseAsset(words));
  byLabel.Release();
  // The instance of the sign still needs the text, which keeps it loaded after both releases.
  EXPECT_EQ(words->Text(), "Keep out");
  Stowables::ReleaseInstance(sign);
  app.Step();
  EXPECT_TRUE(called && !sign && !words);
  EXPECT_TRUE(Stowables::HeldOperations().empty());
}

TEST_F(Addressable, ABrokenDownloadCachesNothingOfItsBundleAndKeepsTheOthers) {
  const std::vector<Fault> faults{
      {Fault::FlippedByte, 40}, {Fault::EarlyClose, 40}, {Fault::Reset, 40}, {Fault::ErrorPage, 200}, {Fault::Endless}};
  // Each attempt uses up one fault, so the sixth download, after the loop, gets a good answer.
  server.Script("/signs", faults);
  for (size_t i = 0; i < faults.size(); ++i) {
    const auto download = Stowables::Download({"Sign.pretil"});
    download.Wait();
    EXPECT_FALSE(download.Succeeded()) << i;
    // The whole of "signs" is still to be fetched, while "texts" arrived in the first round and is
    // no longer counted.
    EXPECT_EQ(SizeLeft(), static_cast<int64_t>(*Tessaroc::FileSize(cdn / "signs")));
  }
  EXPECT_GT(Stowables::Download({"Sign.pretil"}).WaitForResult(), 0);
  EXPECT_EQ(SizeLeft(), 0);
  EXPECT_EQ(server.Requests("/texts").size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(Stowables::CacheFolder() + "/partial"));
}

TEST_F(Addressable, AnEndlessCatalogueIsRefusedAtItsBound) {
  server.Script("/catalog.signed", {{Fault::Endless}});
  const auto update = Stowables::UpdateCatalogue(std::string(64, '0'));
  update.Wait();
  EXPECT_FALSE(update.Succeeded());
  EXPECT_THAT(update.Error(), HasSubstr("passes its bound of 33554432 bytes"));
  // The reading stops at the bound, with no more than the buffers in between.
  EXPECT_LT(server.MostEndlessBytes(), 48u << 20);
  EXPECT_FALSE(Tessaroc::FileExists(Stowables::CacheFolder() + "/catalog.signed"));
}

TEST_F(Addressable, WhatWasAlteredInTheCacheIsNotUsed) {
  Stowables::Download({"words.txt"}).Wait();
  // The files keep their sizes, so a check of the size alone would not notice the change.
  for (const auto& entry : std::filesystem::directory_iterator(Stowables::CacheFolder())) {
    if (entry.is_regular_file()) WriteFile(entry.path(), std::string(entry.file_size(), 'x'));
  }
  // Written after the loop, which would otherwise overwrite it with filler too.
  WriteFile(Stowables::CacheFolder() + "/catalog.signed", "\n{}");
  app.Restart();
  EXPECT_EQ(Stowables::Load<FileAsset>("words.txt").WaitForResult()->Text(), "Keep out");
  EXPECT_EQ(server.Requests("/texts").size(), 2u);
}

TEST_F(Addressable, AStalledLoadCanBeAbandonedAndDoesNotHoldUpTheEnd) {
  // One stall is for the load that is released, the other for the load still open when the fixture
  // is torn down.
  server.Script("/texts", {{Fault::Stall, 10}, {Fault::Stall, 10}});
  const auto abandoned = Stowables::Load<FileAsset>("words.txt");
  int calls = 0;
  abandoned.OnCompleted([&] { ++calls; });
  // Waiting for the request makes sure that the release comes in the middle of a download.
  ASSERT_TRUE(app.StepUntil([&] { return server.Requests().size() == 1; }));
  abandoned.Release();
  Stowables::Load<FileAsset>("words.txt");
  ASSERT_TRUE(app.StepUntil([&] { return server.Requests().size() == 2; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(abandoned.Status(), OperationStatus::Failed);
}

}  // namespace
}  // namespace Host
