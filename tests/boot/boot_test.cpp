/*
 * Boots the example game against local servers, either in this process or as the separate player
 * program, and checks what reaches the screen, the event list, the disk and the servers' logs. A
 * test installs the package with release 1.0.1, then changes the package, the content or the
 * published files, and then starts the game. An edit below `content` reaches a device only through
 * a later Publish. In this process Boot and Retry run until the login view, an error dialog or an
 * exception and give it as text. Reading the access log also empties it, so the place of each
 * reading decides which requests the next one shows.
 */
#include "boot/boot.h"

#include <csignal>
#include <regex>
#include <thread>

#include "base/crypto.h"
#include "boot_fixture.h"
#include "host/code/code_runtime.h"
#include "host/content/stowables.h"
#include "host/system/clock.h"
#include "host/system/crash_reporter.h"
#include "host/system/lifecycle.h"
#include "sdk/controller/sdk_controller.h"
#include "shell/hot_update/hot_step.h"
#include "support/faulty_server.h"
#include "support/loopback.h"

namespace Testing {
namespace {

using Framework::Resource::HotUpdate::HotState;
using Host::Platform::Reachability;
using Host::Platform::SetNetworkReachability;
using Tessaroc::ReadTextFile;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Begins with a slash because it is compared with the paths of the access log, from which Fetched
// has cut the query.
constexpr const char* kConfiguration = "/wendril_android.json";

using Booting = BootFixture;

// The persistent folder lives on through the three boots. The first fetches every bundle, the
// second finds nothing new, and the third fetches the changed catalogue and the one bundle that
// differs.
TEST_F(Booting, AColdBootDownloadsTheGameAndHandsOverThenOnlyChangesAreFetched) {
  Install();
  // The two new fields go in front of `_xowner`, whose name stays last in the replacement, so its
  // own value still follows it.
  Edit("package/Assets/Boot.morva", R"("_xowner")", R"("_guide": true, "_injectEnv": "qa", "_xowner")");
  ASSERT_EQ(Boot(), "login");
  EXPECT_THAT(app.Errors(), IsEmpty());
  // Start records a 998 event only if its text ends in 1, so Login.morva appears once here
  // whatever else was reported while it loaded.
  EXPECT_THAT(events,
              ElementsAre("18", "19 start", "19 success", "20 start", "500", "998 Login.morva 1", "20 success"));
  // The bundles may be asked for in any order. catalog.signed is not among the requests, unlike in
  // the update to 1.0.2 below, where the catalogue has changed.
  EXPECT_THAT(Fetched(), UnorderedElementsAre(kConfiguration, "/1.0.1/Catalog/catalog.hash",
                                              "/1.0.1/Bundle/code.bundle", "/1.0.1/Bundle/game.bundle",
                                              "/1.0.1/Bundle/login.bundle", "/1.0.1/Bundle/shaders.bundle"));

  // The module can be looked up only after the boot has loaded it; after a failed boot the same
  // call throws, as the Damaged tests check.
  const Host::CodeClass& config = Host::CodeRuntime::Module("Game").Class("Game.Origin.BootConfig");
  std::string fields;
  for (const char* name : {"_channel", "_serverURL", "_xowner", "_injectEnv"})
    fields += *config.FindStaticField<std::string>(name) + " ";
  // The flags become digits: `_guide` is 1 through the edit above, `_jumpLogin` is 0 and
  // `_usingGate` is 1, which gives the 101 expected below.
  for (const char* name : {"_guide", "_jumpLogin", "_usingGate"})
    fields += *config.FindStaticField<bool>(name) ? "1" : "0";
  EXPECT_EQ(fields, "example " + server.Url("tcp", "") + " dev3 qa 101");
  EXPECT_THAT(config.FindStaticField<Boot::ServerTable>("_tempServerURL")->at(4),
              ElementsAre("us_pro", "tcp://game.example:7100"));

  // Changes the package alone. Nothing is published, so the next boot asks for the configuration
  // and finds that it has the rest.
  Edit("package/Assets/Boot.morva", R"("qa")", R"("")");
  ASSERT_EQ(Boot(), "login");
  EXPECT_THAT(Fetched(), ElementsAre(kConfiguration));

  // This text lies in the login bundle, so the release changes one bundle, and the other three
  // must come from what is already installed.
  Edit("content/login/UILogin.pretil", "Set sail", "Cast off");
  Publish("1.0.2");
  ASSERT_EQ(Boot(), "login");
  EXPECT_THAT(Fetched(), ElementsAre(kConfiguration, "/1.0.2/Catalog/catalog.hash", "/1.0.2/Catalog/catalog.signed",
                                     "/1.0.2/Bundle/login.bundle"));
  // Click fails the test when no drawn item has this text, so it also proves that the new content
  // is on the screen.
  Click("Cast off");
}

TEST_F(Booting, ACatalogueOfAnotherAddressIsNotInstalledAndTheInstalledContentPlaysOn) {
  Install();
  ASSERT_EQ(Boot(), "login");
  Edit("content/login/UILogin.pretil", "Set sail", "Cast off");
  // The files still go to the folder that nginx serves. Only the address written into the release
  // is wrong, so the device can fetch the catalogue and has to refuse it for what it says.
  Publish("1.0.2", nginx.Url() + "/typo");
  // Drops the requests of the first boot, so that the list below holds those of the next one
  // alone.
  Fetched();
  ASSERT_EQ(Boot(), "login");
  EXPECT_THAT(app.Errors(), ElementsAre(HasSubstr(Tessaroc::Format(
                                "the catalogue's address {0}/typo is not the CDN address {0}", nginx.Url()))));
  // The refusal comes before a bundle is asked for, and the recorded version stays 1.0.1, so the
  // device does not take itself to be up to date.
  EXPECT_THAT(Fetched(), ElementsAre(kConfiguration, "/1.0.2/Catalog/catalog.hash", "/1.0.2/Catalog/catalog.signed"));
  EXPECT_EQ(ReadTextFile(app.PersistentFolder() + "/AssetsVersion.txt"), "1.0.1");
  Click("Set sail");

  // Holds the same edit under the right address. That it plays without an error shows that the
  // refused catalogue left nothing behind that blocks a later one.
  Publish("1.0.3");
  ASSERT_EQ(Boot(), "login");
  EXPECT_THAT(app.Errors(), IsEmpty());
  Click("Cast off");
}

TEST_F(Booting, TheExampleCanBePlayedAndLeftByTheBackKey) {
  Install();
  Edit("package/Assets/Boot.morva", R"("_jumpLogin": false)", R"("_jumpLogin": true)");
  Start();
  // Shows asks that the view is on display and also that the interface takes input, as a click
  // before that would prove nothing.
  ASSERT_TRUE(app.StepUntil([] { return Shows("UIHudCtrl"); }));
  EXPECT_EQ(Host::Scenes::Active().Name(), "Game");
  // The rows are one walk and cannot be reordered: each button belongs to the view that the row
  // before has opened, beginning at the HUD.
  for (const auto& [button, view] : {std::pair{"Leave", "UILoginCtrl"},
                                     {"Notice", "UINoticeCtrl"},
                                     {"Close", "UILoginCtrl"},
                                     {"Set sail", "UIHudCtrl"}}) {
    Click(button);
    ASSERT_TRUE(app.StepUntil([view] { return Shows(view); })) << button;
    app.Step(0.5);
  }
  // Setting sail took the voyage to the harbour server.
  EXPECT_THAT(Host::BuildDrawList(),
              Contains(testing::Field(&Host::DrawItem::text, testing::StartsWith("Welcome ashore, captain guest-"))));
  // The check at the top of the second pass shows that Stay has not asked for a quit; only after
  // Quit is the request expected.
  for (const char* answer : {"Stay", "Quit"}) {
    EXPECT_FALSE(Host::Lifecycle::QuitRequested());
    Host::Input::Tap(Host::Input::Key::Back);
    app.StepFrames(2);
    Click(answer);
  }
  EXPECT_TRUE(Host::Lifecycle::QuitRequested());
  EXPECT_THAT(app.Errors(), IsEmpty());
}

// One way to spoil one file, and the dialog that must follow. `apply` is a plain function pointer,
// which lets the table be constexpr and leaves the old content as its only input.
struct Damage {
  const char* name;
  // Relative to the test's folder, so a row can reach the installed package as well as the
  // published files.
  const char* file;
  /// Gives the file's new content, or nothing to remove it.
  std::optional<std::string> (*apply)(std::string content);
  // The whole of what Boot must give, brackets included.
  const char* error;
};

std::optional<std::string> Remove(std::string) { return std::nullopt; }
// A page such as a network's sign-in answers in place of any file: the download succeeds, but the
// content is of the wrong kind.
std::optional<std::string> Html(std::string) { return "<html>Sign in to this network</html>"; }
// Well-formed JSON, so the error must come from what is absent in it and not from its syntax.
std::optional<std::string> NoVersion(std::string) { return R"({"res_detail": {}})"; }
// Flips the lowest bit of the middle byte and keeps the length, so only a check of the content can
// notice. The comma makes the change before the string is returned. The content must not be empty.
std::optional<std::string> AlterMiddle(std::string content) { return content[content.size() / 2] ^= 1, content; }
// The first character is sure to change: an 'a' becomes 'b', anything else becomes 'a'. Both are
// hex digits, so a hash altered this way keeps its form and has merely the wrong value.
std::optional<std::string> AlterStart(std::string content) {
  return content[0] = content[0] == 'a' ? 'b' : 'a', content;
}
// Keeps the first half, rounded down: of 7 bytes the first 3 remain.
std::optional<std::string> Truncate(std::string content) { return content.substr(0, content.size() / 2); }

class Damaged : public BootFixture, public testing::WithParamInterface<Damage> {
 protected:
  // Puts the content in place, or removes the file if there is none. For the published catalogue
  // it also writes the hash anew; otherwise the altered catalogues would end at the comparison of
  // hashes and their signature would not be tested. The package's own catalogue lies in Stowables,
  // so its path does not match.
  void Write(const std::string& path, const std::optional<std::string>& content) {
    content ? WriteFile(path, *content) : Tessaroc::RemoveFile(path);
    // Whoever can alter the catalogue can also make its hash fit.
    if (!content || !path.ends_with("Catalog/catalog.signed")) return;
    using namespace Tessaroc;
    // The hash file holds the SHA-256 of the whole signed file in hex. Writing the sound catalogue
    // back through Write therefore brings back its right hash too.
    WriteFile(ReplaceAll(path, ".signed", ".hash"), ToHex(Crypto::Digest(Crypto::Hash::Sha256, AsBytes(*content))));
  }

  // Counts the lines of this process's memory map that name a code module. The process id is taken
  // here, before grep runs, as grep would otherwise have to look at its own map. Only the
  // difference between two counts means anything.
  static size_t Mappings() {
    return Tessaroc::Split(RunProgram({"grep", "code-module", "/proc/" + std::to_string(getpid()) + "/maps"}).output,
                           '\n')
        .size();
  }
};

// Spoils one file of an otherwise sound release, expects the row's dialog with no code loaded and
// no version recorded, then mends the file and expects one retry to complete the update.
TEST_P(Damaged, GivesItsErrorAndRunsNoCodeUntilARetryCompletes) {
  Install();
  // The release has to differ from the one in the package. A cold boot of 1.0.1 does not ask for
  // catalog.signed, so damage to that file would go unnoticed.
  Edit("content/login/UILogin.pretil", "Set sail", "Cast off");
  Publish("1.0.2");
  const std::string path = folder + "/" + GetParam().file;
  const std::string sound = ReadTextFile(path);
  // Taken before the boot, since the rule is that a failed boot adds no mapping, whatever the
  // process has mapped already.
  const size_t mappings = Mappings();
  Write(path, GetParam().apply(sound));

  ASSERT_EQ(Boot(), GetParam().error);
  // The last event must give the same id as the dialog: "19 fail 4" loses its first eight
  // characters and becomes "(4)".
  EXPECT_EQ("(" + events.back().substr(std::strlen("19 fail ")) + ")", GetParam().error);
  // Only the rows with (5) reach the download, which is tried four times and reports a start for
  // each try. The others fail before it and report none. The std::string makes this a comparison
  // of text, not of pointers.
  EXPECT_EQ(std::ranges::count(events, "19 start"), GetParam().error == std::string("(5)") ? 4 : 0);
  EXPECT_EQ(Mappings(), mappings);
  EXPECT_THROW(Host::CodeRuntime::Module("Game"), Tessaroc::KeyNotFoundError);
  EXPECT_FALSE(Tessaroc::FileExists(app.PersistentFolder() + "/AssetsVersion.txt"));

  // Through Write and not WriteFile, so that a hash rewritten above is put right together with its
  // catalogue.
  Write(path, sound);
  EXPECT_EQ(Retry(), "login");
  EXPECT_EQ(ReadTextFile(app.PersistentFolder() + "/AssetsVersion.txt"), "1.0.2");
}

constexpr const char* kCacheList = "package/Assets/BuiltIn/BundleCacheList/BundleCacheList.json";
// The id tells how far the boot came: (1) for the built-in catalogue and the configuration, (2)
// for the cache list, (3) for a hash that is absent or no hash at all, (4) for a hash or signature
// that does not fit, and (5) for the bundles. So a page of HTML in place of the hash gives (3),
// but a hash with one wrong digit gives (4).
constexpr Damage kDamages[] = {
    {"NoBuiltInCatalogue", "package/Assets/BuiltIn/Stowables/catalog.signed", &Remove, "(1)"},
    {"NoConfiguration", "cdn/wendril_android.json", &Remove, "(1)"},
    {"HtmlConfiguration", "cdn/wendril_android.json", &Html, "(1)"},
    {"NoVersion", "cdn/wendril_android.json", &NoVersion, "(1)"},
    {"NoCacheList", kCacheList, &Remove, "(2)"},
    {"MalformedCacheList", kCacheList, &Html, "(2)"},
    {"NoHash", "cdn/1.0.2/Catalog/catalog.hash", &Remove, "(3)"},
    {"HtmlHash", "cdn/1.0.2/Catalog/catalog.hash", &Html, "(3)"},
    {"WrongHash", "cdn/1.0.2/Catalog/catalog.hash", &AlterStart, "(4)"},
    {"AlteredCatalogue", "cdn/1.0.2/Catalog/catalog.signed", &AlterMiddle, "(4)"},
    {"AlteredSignature", "cdn/1.0.2/Catalog/catalog.signed", &AlterStart, "(4)"},
    {"NoBundle", "cdn/1.0.2/Bundle/game.bundle", &Remove, "(5)"},
    {"AlteredCode", "cdn/1.0.2/Bundle/code.bundle", &AlterMiddle, "(5)"},
};
// The row's name becomes part of the test's name, for which GoogleTest wants unique names of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Content, Damaged, testing::ValuesIn(kDamages), [](const auto& row) { return row.param.name; });

// One slip of an author or publisher, and the message that must lead to it.
struct Mistake {
  const char* name;
  // Its beginning also decides how the change takes effect: a file below cdn/ is changed as
  // published, after any other a new release is made.
  const char* file;
  /// Gives the file's new content, or nothing to remove it.
  std::optional<std::string> (*apply)(std::string content);
  /// Clicked on the login view, or null.
  const char* click;
  /// Held by the first error; CDN stands for the content's address.
  const char* error;
};

class Mistaken : public BootFixture, public testing::WithParamInterface<Mistake> {};

TEST_P(Mistaken, TheFirstErrorNamesTheFileThePlaceAndTheCause) {
  Install();
  const Mistake& mistake = GetParam();
  const std::string path = folder + "/" + mistake.file;
  const std::optional<std::string> content = mistake.apply(ReadTextFile(path));
  content ? WriteFile(path, *content) : Tessaroc::RemoveFile(path);
  // An edit of the content needs a release to reach the device. Damage below cdn/ is done to 1.0.1
  // itself, which must stay the current release for the boot to meet it.
  if (!std::string_view(mistake.file).starts_with("cdn/")) Publish("1.0.2");
  Start();
  // These mistakes show only once the button is pressed, so the boot first has to reach the login
  // view. The other rows fail on the way there.
  if (mistake.click) {
    ASSERT_TRUE(app.StepUntil([] { return Shows("UILoginCtrl"); }));
    Click(mistake.click);
  }
  // Waits for the error itself and not for the end of the boot, as some of these mistakes leave no
  // login view to wait for. Only the first error counts; others may follow from it.
  ASSERT_TRUE(app.StepUntil([&] { return !app.Errors().empty(); }));
  EXPECT_THAT(app.Errors().front(), HasSubstr(Tessaroc::ReplaceAll(mistake.error, "CDN", nginx.Url())));
}

constexpr Mistake kMistakes[] = {
    {"MisspelledSceneField", "content/game/Game.morva",
     [](std::string content) -> std::optional<std::string> {
       // The misspelled name is still well-formed content, so pack publishes it and the error
       // comes on the device. It names the file, the field's path by index and the object.
       return Tessaroc::ReplaceAll(content, "shadowStrength", "shadowStrenght");
     },
     "Set sail",
     R"(cannot load Game.morva: Game.morva: objects[1].components[0].fields.shadowStrenght: there is no such field )"
     R"((object "Sun"))"},
    {"MisspelledViewField", "content/login/UILogin.pretil",
     [](std::string content) -> std::optional<std::string> {
       return Tessaroc::ReplaceAll(content, "fontSize", "fontSzie");
     },
     nullptr,
     R"(cannot load UILogin.pretil: UILogin.pretil: children[0].children[0].components[1].fields.fontSzie: there is )"
     R"(no such field (object "UILogin/_contentRoot/Title"))"},
    {"AddressInNoCatalogue", "content/login/UINotice.pretil", &Remove, "Notice",
     "cannot load UINotice.pretil: no asset has the key UINotice.pretil"},
    {"MissingBundle", "cdn/1.0.1/Bundle/login.bundle", &Remove, nullptr,
     "cannot download: CDN/1.0.1/Bundle/login.bundle: HTTP 404 NotFound"},
    {"UnreachableGate", "package/Assets/Boot.morva",
     [](std::string content) -> std::optional<std::string> {
       // The same replacement as MoveGate makes, but on the text, as a plain function has no
       // fixture to call. The row relies on nothing listening on port 1, so that the connection is
       // refused.
       return std::regex_replace(content, std::regex("tcp://127.0.0.1:[0-9]+"), "tcp://127.0.0.1:1");
     },
     "Set sail", "cannot connect to 127.0.0.1 port 1: Connection refused"},
};
INSTANTIATE_TEST_SUITE_P(ContentAndSettings, Mistaken, testing::ValuesIn(kMistakes),
                         [](const auto& row) { return row.param.name; });

// Cuts the network at the moment each step begins, in a new boot for each, and expects the retry
// to finish the update without handing over twice.
TEST_F(Booting, NetworkLossAtAnyStepGivesOneHandOverAfterARetry) {
  Install();
  for (const HotState step : {HotState::WendRil, HotState::InternalId, HotState::UpdateAddressable, HotState::Download,
                              HotState::SaveVersion}) {
    SCOPED_TRACE(static_cast<int>(step));
    // Ends the game of the last pass before its data goes; Start then begins anew on the empty
    // folder. With the folder kept, the second pass would find 1.0.1 installed and have no bundles
    // to download.
    app.Restart();
    Tessaroc::RemoveFolder(app.PersistentFolder());
    Start();
    // A reference, because `_step` is null until the first step begins and is replaced with each
    // later one.
    const auto& context = HotManager::Create()->_content;
    ASSERT_TRUE(app.StepUntil([&] { return context._step && context._step->GetHotState() == step; }));
    SetNetworkReachability(Reachability::None);
    app.StepFrames(2);
    ASSERT_TRUE(Dialog());
    // The steps that fetch stop with the network, and stand still until the retry; the others only log.
    if (step == HotState::WendRil || step == HotState::UpdateAddressable || step == HotState::Download) {
      // The wait is meant to run out. If its condition came true, the boot would have moved to
      // another step or handed over behind the open dialog.
      EXPECT_FALSE(app.StepUntil(
          [&] { return context._step->GetHotState() != step || std::ranges::count(events, "500") > 0; }, 2));
    }
    SetNetworkReachability(Reachability::Carrier);
    EXPECT_EQ(Retry(), "login");
    // Times(1) fails for two as it does for none, so a boot that went on by itself and was then
    // run again by the retry would be caught.
    EXPECT_THAT(events, Contains("19 fail 6").Times(1));
    EXPECT_THAT(events, Contains("19 success").Times(1));
    EXPECT_THAT(events, Contains("500").Times(1));
  }
}

// Takes the package's catalogue away and brings it back at chosen moments, so that a particular
// step fails while the ones before it pass.
TEST_F(Booting, FailuresOfTheAssetSystemInLaterStepsAreReportedAndASecondErrorReplacesTheFirst) {
  Install();
  const std::string catalogue = app.PackageFolder() + "/Assets/BuiltIn/Stowables/catalog.signed";
  Start();
  const auto& context = HotManager::Create()->_content;
  ASSERT_TRUE(app.StepUntil([&] { return context._step && context._step->GetHotState() == HotState::Download; }));
  Tessaroc::RenameFile(catalogue, catalogue + ".away");
  // Drops the catalogue that is already in memory. With its file renamed it cannot be loaded
  // again, which makes the download fail.
  Host::Stowables::ForgetCatalogue();
  EXPECT_EQ(Result(), "(5)");
  // There is no "19 start" between the two: this failure comes before the first try of the
  // download.
  EXPECT_THAT(events, ElementsAre("18", "19 fail 5"));
  // The dialog for (5) is still open. Result reads the text that is shown now, so (6) proves that
  // the newer error has taken its place.
  SetNetworkReachability(Reachability::None);
  app.Step();
  EXPECT_EQ(Result(), "(6)");

  SetNetworkReachability(Reachability::Carrier);
  Tessaroc::RenameFile(catalogue + ".away", catalogue);
  // Loads the catalogue while its file is back for a moment. The file then goes away again, so the
  // retry gets through the download with the loaded one and fails later, in SaveVersion.
  Host::Stowables::Initialize().Wait();
  Tessaroc::RenameFile(catalogue, catalogue + ".away");
  EXPECT_EQ(Retry(), "(1)");
  EXPECT_EQ(context._step->GetHotState(), HotState::SaveVersion);
  Tessaroc::RenameFile(catalogue + ".away", catalogue);
  EXPECT_EQ(Retry(), "login");
}

// The package is 1.0.0, so 1.0.1 is an update that it can fetch, while 1.1.0 differs in the second
// number and needs a new package.
TEST_F(Booting, ANewMinorVersionLeadsToTheStoreWhoseVersionThenBoots) {
  Install();
  ASSERT_EQ(Boot(), "login");
  Publish("1.1.0");
  ASSERT_EQ(Boot(), "(16)");
  std::string opened;
  // Catches the address here in place of opening it.
  Host::Platform::SetAddressOpener([&](const std::string& address) { opened = address; });
  Click("OK");
  EXPECT_EQ(opened, "https://store.example/tessaroc");
  // The dialog stays after the click, as this package has no way on into the game.
  EXPECT_TRUE(Dialog());

  // Turns the package into the one that the store would deliver, after which the release 1.1.0 is
  // an ordinary one.
  Edit("package/Assets/Boot.morva", "1.0.0", "1.1.0");
  EXPECT_EQ(Boot(), "login");
}

// Runs updates by hand on a game that has already been handed over, where new code cannot simply
// take the place of the loaded code.
TEST_F(Booting, ALaterRunDemandsARestartOnlyWhenCodeChanged) {
  Install();
  ASSERT_EQ(Boot(), "login");
  HotManager& manager = *HotManager::Instance();
  std::optional<int> outcome;
  // Both endings go into one variable: the id of an error, or 0 for an update that finished.
  manager._errorPop.Add([&](int id) { outcome = id; });
  manager._finishUpdate.Add([&] { outcome = 0; });
  // Gives the outcome and empties it, so that the next wait cannot be answered by an old one. If
  // none comes in time it gives -1, which neither ending uses.
  const auto await = [&] {
    return app.StepUntil([&] { return outcome.has_value(); }) ? std::exchange(outcome, {}) : -1;
  };

  // The login view lives on while its assets are released.
  Publish("1.0.2");
  manager.StartUpdate();
  // The release brings no new code, so the update ends without a dialog, and the click below shows
  // that the open login view still works.
  EXPECT_EQ(await(), 0);
  Click("Notice");

  // The code arrives with an attempt that fails, so the last one has none to fetch.
  WriteFile(folder + "/Game.so", ReadTextFile(folder + "/Game.so") + "new");
  // Changes the game bundle as well, so the update has to fetch it, and its absence can make the
  // attempt fail.
  Edit("content/game/UIHud.pretil", "Leave", "Return");
  Publish("1.0.3");
  const std::string bundle = folder + "/cdn/1.0.3/Bundle/game.bundle";
  Tessaroc::RenameFile(bundle, bundle + ".away");
  manager.StartUpdate();
  EXPECT_EQ(await(), 5);
  Tessaroc::RenameFile(bundle + ".away", bundle);
  Host::Scenes::Find("LayerNormal")->Find("UIHotUpdate")->SetActive(true);
  app.Step();
  // Takes the failed step up again directly, without a click on the dialog's button.
  manager._content._step->ResNet();
  // 17 demands the restart. This attempt fetched no code, so the change must have been remembered
  // from the attempt that failed.
  EXPECT_EQ(await(), 17);
  EXPECT_EQ(ReadTextFile(app.PersistentFolder() + "/AssetsVersion.txt"), "1.0.3");
  // The player is left with one choice: the left button is hidden, and the right one quits.
  EXPECT_FALSE(Dialog()->_btnLeft_Button->Owner().ActiveSelf());
  Dialog()->OnClickRight();
  EXPECT_TRUE(Host::Lifecycle::QuitRequested());
}

TEST_F(Booting, AVersionFileThatCannotBeWrittenIsAWarningAndTheGameStarts) {
  Install();
  Start();
  // Makes every file operation on the version file fail as if the disk were full; 0 lets the
  // others through. It is set after Start and before the boot gets as far as recording its
  // version.
  Tessaroc::SetFileSeam([](Tessaroc::FileOperation, const std::string& path) {
    return Tessaroc::Contains(path, "AssetsVersion.txt") ? ENOSPC : 0;
  });
  EXPECT_EQ(Result(), "login");
  // The seam is shared by the whole process, so it has to be taken out again for the checks and
  // tests that follow.
  Tessaroc::SetFileSeam({});
  EXPECT_FALSE(Tessaroc::FileExists(app.PersistentFolder() + "/AssetsVersion.txt"));
  EXPECT_TRUE(app.Logged("the version 1.0.1 is not recorded"));
}

// The parameter tells whether the master's address is the beginning of the backup's.
class Rolling : public Booting, public testing::WithParamInterface<bool> {};

// With a master host that begins the backup's name, as port 1 begins port 18437, an update published on the backup
// itself stays there.
TEST_P(Rolling, AFailedStartRollsToTheBackupHostWhichServesAWholeUpdate) {
  const std::string backup = nginx.Url();
  const std::string master =
      GetParam() ? backup.substr(0, backup.rfind(':') + 2) : "http://127.0.0.1:" + std::to_string(Loopback::FreePort());
  Install(master);
  Edit("content/login/UILogin.pretil", "Set sail", "Cast off");
  Publish("1.0.2", GetParam() ? backup : "");
  const std::string catalogue = app.PackageFolder() + "/Assets/BuiltIn/Stowables/catalog.signed";
  Tessaroc::RenameFile(catalogue, catalogue + ".away");
  ASSERT_EQ(Boot(), "(1)");
  Tessaroc::RenameFile(catalogue + ".away", catalogue);
  // The catalogue is back, so this (1) comes from the master host, which does not answer. A retry
  // stays with the master; nginx, the backup, has seen no request yet.
  EXPECT_EQ(Retry(), "(1)");
  EXPECT_THAT(Fetched(), IsEmpty());

  // The new start is what moves to the backup. The log was emptied just before, so the requests
  // below belong to this boot.
  EXPECT_EQ(Boot(), "login");
  EXPECT_THAT(Fetched(), testing::IsSupersetOf({"/1.0.2/Catalog/catalog.signed", "/1.0.2/Bundle/code.bundle"}));
}

INSTANTIATE_TEST_SUITE_P(Masters, Rolling, testing::Values(false, true));

// A file that arrives too slowly, and how long and how often the boot waits for it before it gives
// up.
struct Drip {
  const char* name;
  const char* path;
  double limit;  ///< Of one request, in seconds.
  int tries;
  const char* error;
  const char* line;  ///< Logged at each try; {0} stands for the master host's address.
};

class Dripping : public BootFixture, public testing::WithParamInterface<Drip> {};

// A body that keeps coming, a byte every two seconds, never trips a time-out without progress: only the limit of the
// whole request ends it, and a download is tried four times. The clock moves only where the test moves it, so each
// try starts when the one before ends, is still on its way a millisecond before its limit, and ends at it.
TEST_P(Dripping, AMasterHostIsGivenUpOnAtTheRequestsLimitAndARetryPlays) {
  const Drip& drip = GetParam();
  // Serves the same files as nginx. In this test its name hides the fixture's `server`, the game
  // server, which Install goes on using.
  FaultyServer server(nginx.Root());
  // One fault for each expected try, so the request that follows the retry is served whole.
  server.Script(drip.path, std::vector<FaultyServer::Fault>(drip.tries, {FaultyServer::Fault::Drip, 1}));
  Install(server.Url());
  const auto tries = [&] {
    return std::ranges::count(server.Requests(drip.path), "GET", &FaultyServer::Request::method);
  };
  // Frames of no time, a millisecond of the wall apart.
  const auto awaitFrozen = [&](const std::function<bool()>& done, int frames = 20'000) {
    // Gives the sockets real time while the game's clock stands still. The default of 20,000
    // frames allows at least 20 seconds of the wall.
    for (int i = 0; i < frames && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      app.Step(0);
    }
    return done();
  };
  Start();
  ASSERT_TRUE(awaitFrozen([&] { return tries() == 1; }));
  // Read after the first request has arrived. Only the test moves the clock, so this is still the
  // time at which the try began.
  const Host::Clock::Duration started = Host::Clock::Monotonic();
  for (int attempt = 1; attempt <= drip.tries; ++attempt) {
    SCOPED_TRACE(attempt);
    app.Step(drip.limit - 0.001);
    // The condition is never true, so all 200 frames run. They give a request that ended too early
    // the time to show itself as a dialog or a further try.
    awaitFrozen([] { return false; }, 200);
    ASSERT_FALSE(Dialog());
    ASSERT_EQ(tries(), attempt);
    app.Step(0.001);
    // The last millisecond ends the request. Before the last try that leads to the next request,
    // after it to the dialog. With one try, as for the configuration, the dialog comes at once.
    ASSERT_TRUE(
        awaitFrozen([&] { return attempt < drip.tries ? tries() == attempt + 1 : static_cast<bool>(Dialog()); }));
  }
  // The tries follow each other without a gap: for the bundle, 4 tries of 180 seconds make exactly
  // 720.
  EXPECT_EQ(Host::Clock::Monotonic() - started, drip.tries * Host::Clock::FromSeconds(drip.limit));
  app.Step(0.5);
  EXPECT_THAT(Dialog()->_txtContent_Text->text, EndsWith(drip.error));
  EXPECT_TRUE(app.Logged(Tessaroc::Format(drip.line, server.Url())));

  EXPECT_EQ(Retry(), "login");
  EXPECT_EQ(ReadTextFile(app.PersistentFolder() + "/AssetsVersion.txt"), "1.0.1");
  server.Stop();
}

constexpr Drip kDrips[] = {
    {"Configuration", kConfiguration, 15, 1, "(1)", "WendRil 访问失败 {0}/wendril_android.json: the request timed out"},
    {"Bundle", "/1.0.1/Bundle/game.bundle", 180, 4, "(5)",
     "cannot download: {0}/1.0.1/Bundle/game.bundle: the request timed out"},
};
INSTANTIATE_TEST_SUITE_P(Hosts, Dripping, testing::ValuesIn(kDrips), [](const auto& row) { return row.param.name; });

// Lets the boot fail once and then succeed, so that one run sends the events for both endings.
TEST_F(Booting, OneFailedUpdateSendsTheAnalyticsEventsInOrder) {
  Install();
  const std::string hash = folder + "/cdn/1.0.1/Catalog/catalog.hash";
  // The configuration can still be read, so the version aimed at is known when the hash fails, and
  // the event for the failure can name 1.0.1.
  Tessaroc::RenameFile(hash, hash + ".away");
  ASSERT_EQ(Boot(), "(3)");
  Tessaroc::RenameFile(hash + ".away", hash);
  ASSERT_EQ(Retry(), "login");
  EXPECT_EQ(SDK::SDKController::AppChannel(), "example");
  // For userSet, Start records only the second argument, so the first row has no event name in
  // front of its JSON. The retry adds no second hotfix_detect, and `game_ver` becomes 1.0.1 only
  // after the update has succeeded.
  EXPECT_THAT(analytics,
              ElementsAre(R"({"app_version":"1.0.0"})", HasSubstr("qev__graphics_shader_level"),
                          R"(hotfix_detect {"game_ver":"1.0.0","network":2})",
                          R"(hotfix_Failed {"game_ver":"1.0.0","game_ver_aim":"1.0.1","fair_code":"3"})",
                          R"(hotfix_start {"game_ver":"1.0.0","game_ver_aim":"1.0.1"})",
                          R"(hotfix_success {"game_ver":"1.0.0","game_ver_aim":"1.0.1"})",
                          R"(rssloading_start {"game_ver":"1.0.1"})", R"(rssloading_success {"game_ver":"1.0.1"})"));
}

// A module that is none never gets this far, as pack refuses it with the line that the device would log.
TEST_F(Booting, AnExceptionInTheSequenceEndsItAndIsReported) {
  Install();
  Tessaroc::RemoveFile(folder + "/content/login/GameOrigin.pretil");
  Publish("1.0.2");
  Start();
  SDK::SDKController::InitLogTrack();
  // Logged as an error and not as an exception, so it must not appear among the crash records
  // below.
  Host::Console::Error("only an error");
  EXPECT_THAT(Result(), HasSubstr("cannot load GameOrigin.pretil"));
  // An int is thrown here, which carries no message; the record can name only its type.
  Boot::XErrorProcessor::UnhandledException(std::make_exception_ptr(7));
  const auto record = [](const char* text) {
    return testing::Field(&Host::CrashReporter::Record::text, HasSubstr(text));
  };
  // ElementsAre allows exactly these two, in this order, which is what rules out a record for the
  // plain error.
  EXPECT_THAT(Host::CrashReporter::Records(),
              ElementsAre(record("[xerror] LogMessageReceivedThreaded: "), record("x-unknown int")));
}

// Runs the player as a process of its own on the fixture's package. Its data folder `played` is
// kept between runs, so a second run is a later start of the same device.
class Headless : public BootFixture {
 protected:
  std::vector<std::string> Command(const std::vector<std::string>& tour = {"--quit-in", "Login"}) const {
    std::vector<std::string> command{BuildPath("bin/player"), "--package", app.PackageFolder(), "--data",
                                     folder + "/played",      "--headless"};
    command.insert(command.end(), tour.begin(), tour.end());
    return command;
  }

  /// The content's paths that were asked for since the last call.
  std::vector<std::string> FetchedOf(std::string_view version) {
    std::vector<std::string> paths = Fetched();
    // The slash on both sides keeps 1.0.2 from matching 1.0.20 and leaves out the configuration,
    // which lies outside the version folders. The requests left out are gone too, as Fetched
    // empties the whole log.
    std::erase_if(paths, [&](const std::string& path) { return !path.starts_with("/" + std::string(version) + "/"); });
    return paths;
  }
};

TEST_F(Headless, ATourEndsAtTheFirstErrorEvenBeforeItsFirstClick) {
  Install();
  // Without its login view the game would wait for ever.
  Edit("content/login/UILogin.pretil", "fontSize", "fontSzie");
  Publish("1.0.2");
  std::vector<std::string> tour = Command();
  // The button never appears, so this click would never come about. The player has to end at the
  // error and not wait for it.
  tour.insert(tour.end(), {"--click", "Set sail", "--time-limit", "1000"});
  const Outcome outcome = RunProgram(tour);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.output, HasSubstr("cannot load UILogin.pretil: UILogin.pretil: "));
  EXPECT_THAT(outcome.output, testing::Not(HasSubstr("Clicking")));
}

TEST_F(Headless, AfterDamageToTheContentCacheTheNextStartFetchesWhatItNeedsAndPlays) {
  Install();
  Edit("content/login/UILogin.pretil", "Set sail", "Cast off");
  Publish("1.0.2");
  const std::vector<std::string> tour = Command({"--click", "Cast off", "--quit-in", "Game"});
  ASSERT_EQ(RunProgram(tour).exitCode, 0);
  // A copy of the sound state, from which each case below starts, so that the damage of one does
  // not reach the next.
  const std::string installed = folder + "/installed";
  std::filesystem::copy(folder + "/played", installed, std::filesystem::copy_options::recursive);
  FetchedOf("1.0.2");

  using namespace Tessaroc;
  // The cache names a bundle's file by the SHA-256 of its content, in hex, so the name is worked
  // out from the published bundle.
  const std::string login =
      ToHex(Crypto::Digest(Crypto::Hash::Sha256, ReadFile(nginx.Root() + "/1.0.2/Bundle/login.bundle")));
  const std::vector<std::string> catalogue{"/1.0.2/Catalog/catalog.hash", "/1.0.2/Catalog/catalog.signed"};
  const std::vector<std::string> bundle{"/1.0.2/Bundle/login.bundle"};
  // Each row lists what the mending may cost. A damaged catalogue is fetched again with its hash
  // but without bundles, as the cached ones still fit; a damaged bundle costs that bundle alone.
  const struct {
    const char* name;
    std::string file;
    std::optional<std::string> (*damage)(std::string);
    std::vector<std::string> fetched;
  } cases[] = {
      {"catalogue altered", "catalog.signed", &AlterMiddle, catalogue},
      {"signature altered", "catalog.signed", &AlterStart, catalogue},
      {"catalogue cut short", "catalog.signed", &Truncate, catalogue},
      {"catalogue removed", "catalog.signed", &Remove, catalogue},
      {"bundle altered", login, &AlterMiddle, bundle},
      {"bundle cut short", login, &Truncate, bundle},
      {"bundle removed", login, &Remove, bundle},
  };
  for (const auto& [name, file, damage, fetched] : cases) {
    SCOPED_TRACE(name);
    // The old folder has to go first, since a recursive copy without an option to overwrite fails
    // on files that exist.
    RemoveFolder(folder + "/played");
    std::filesystem::copy(installed, folder + "/played", std::filesystem::copy_options::recursive);
    const std::string path = folder + "/played/Stowables/" + file;
    const std::optional<std::string> damaged = damage(ReadTextFile(path));
    damaged ? WriteFile(path, *damaged) : RemoveFile(path);

    const Outcome outcome = RunProgram(tour);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_THAT(outcome.output, HasSubstr("Entered the scene Game"));
    EXPECT_THAT(FetchedOf("1.0.2"), ElementsAreArray(fetched));
    EXPECT_EQ(ReadTextFile(folder + "/played/AssetsVersion.txt"), "1.0.2");
    // Mended for good.
    EXPECT_EQ(RunProgram(tour).exitCode, 0);
    // The second run fetches nothing of the release, so the first one stored its replacement and
    // did not merely use it.
    EXPECT_THAT(FetchedOf("1.0.2"), IsEmpty());
  }
}

TEST_F(Headless, AReleaseOfAWrongAddressStrandsNoDevice) {
  Install();
  ASSERT_EQ(RunProgram(Command({"--click", "Set sail", "--quit-in", "Game"})).exitCode, 0);
  // Kept at 1.0.1, before the wrong release is made, for the second device further down.
  const std::string installed = folder + "/installed";
  std::filesystem::copy(folder + "/played", installed, std::filesystem::copy_options::recursive);

  // The tour ends at the error line, which warns the publisher; the device keeps what it has.
  Edit("content/login/UILogin.pretil", "Set sail", "Cast off");
  Publish("1.0.2", nginx.Url() + "/typo");
  // Clicks the old text: the new one must not have arrived, as its catalogue is refused.
  Outcome outcome = RunProgram(Command({"--click", "Set sail", "--quit-in", "Game"}));
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.output, HasSubstr("/typo is not the CDN address"));
  const std::vector<std::string> tour = Command({"--click", "Cast off", "--quit-in", "Game"});
  Publish("1.0.3");
  outcome = RunProgram(tour);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_THAT(outcome.output, HasSubstr("Entered the scene Game"));
  EXPECT_EQ(ReadTextFile(folder + "/played/AssetsVersion.txt"), "1.0.3");

  // A device that took such a catalogue before sets it aside.
  Tessaroc::RemoveFolder(folder + "/played");
  std::filesystem::copy(installed, folder + "/played", std::filesystem::copy_options::recursive);
  // Builds the state of a device that has installed 1.0.2: the catalogue with the wrong address,
  // and below it the version number that goes with it.
  WriteFile(folder + "/played/Stowables/catalog.signed", ReadTextFile(nginx.Root() + "/1.0.2/Catalog/catalog.signed"));
  WriteFile(folder + "/played/AssetsVersion.txt", "1.0.2");
  outcome = RunProgram(tour);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_THAT(outcome.output, HasSubstr("catalog.signed, in whose place the package's catalogue is used: the "
                                        "catalogue's address"));
  EXPECT_THAT(outcome.output, HasSubstr("Entered the scene Game"));
  EXPECT_EQ(ReadTextFile(folder + "/played/AssetsVersion.txt"), "1.0.3");
}

TEST_F(Headless, AStoreReleaseOfAWrongAddressIsRefusedAndStrandsNoDevice) {
  Install();
  const std::string catalogue = app.PackageFolder() + "/Assets/BuiltIn/Stowables/catalog.signed";
  const std::string installed = ReadTextFile(catalogue);
  // Like Publish, but with the package named as well, so pack can compare the address with the one
  // in its Boot. It gives the outcome and does not demand success, since refusals are what is
  // tested first.
  const auto storeRelease = [&](const std::string& address) {
    return RunProgram({BuildPath("bin/pack"), "release", "--content", folder + "/content", "--module",
                       folder + "/Game.so", "--version", "1.0.2", "--key", folder + "/content.key", "--address",
                       address, "--cdn", nginx.Root(), "--package", app.PackageFolder()});
  };
  // Another host, and the right host with a path that it should not have.
  for (const std::string& wrong : {std::string("http://127.0.0.1:1"), nginx.Url() + "/typo"}) {
    const Outcome outcome = storeRelease(wrong);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_THAT(outcome.output, HasSubstr(Tessaroc::Format("--address: {0} is not {1}, the _addressableURL that the "
                                                           "Boot of {2}/Assets/Boot.morva gives its devices",
                                                           wrong, nginx.Url(), app.PackageFolder())));
    // pack must refuse before it writes: no folder for the release appears, and the package's
    // catalogue is unchanged.
    EXPECT_FALSE(Tessaroc::FolderExists(nginx.Root() + "/1.0.2"));
    EXPECT_EQ(ReadTextFile(catalogue), installed);
  }
  const std::string field = Tessaroc::Format(R"("_addressableURL": "{0}",)", nginx.Url());
  Edit("package/Assets/Boot.morva", field, "");
  Outcome outcome = storeRelease(nginx.Url());
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_THAT(outcome.output, HasSubstr(Tessaroc::Format("--address: the Boot of {0}/Assets/Boot.morva gives its "
                                                         "devices no _addressableURL, without which they do not "
                                                         "start: give it {1}",
                                                         app.PackageFolder(), nginx.Url())));
  EXPECT_EQ(ReadTextFile(catalogue), installed);
  // The field was cut out above, so it is put back beside one that is still there.
  Edit("package/Assets/Boot.morva", R"("_version": "1.0.0",)", R"("_version": "1.0.0", )" + field);

  // A package that holds one all the same sets it aside and plays what it brought while the CDN has no release of the
  // device's address, with the bundles that it does not ship from the version's folder, once. The refusal's error line
  // would end a tour, so the player runs without one, for at most half a minute.
  Edit("package/Assets/Boot.morva", nginx.Url(), "http://127.0.0.1:1");
  ASSERT_EQ(storeRelease("http://127.0.0.1:1").exitCode, 0);
  Edit("package/Assets/Boot.morva", "http://127.0.0.1:1", nginx.Url());
  // Two starts on one data folder: the second has to find in the cache what the first fetched, as
  // the count after the loop checks.
  for (int start = 0; start < 2; ++start) {
    Process player(Command({"--frames", "1800"}));
    std::string output;
    std::optional<std::string> line;
    while ((line = player.ReadLine()) && *line != "  | Set sail") output += *line + "\n";
    // ReadLine gives nothing once the output has ended, so a player that stops before it shows the
    // button fails here, with all that it printed.
    ASSERT_TRUE(line) << output;
    player.Signal(SIGTERM);
    EXPECT_EQ(player.Wait(), 0);
    EXPECT_THAT(output, HasSubstr("setting aside " + catalogue));
    EXPECT_THAT(output, HasSubstr("not taking up the fetched catalogue: the catalogue's address "
                                  "http://127.0.0.1:1 is not the CDN address"));
  }
  // The log was last emptied before both starts, so one request means that the second start needed
  // none.
  EXPECT_THAT(FetchedOf("1.0.2"), Contains("/1.0.2/Bundle/shaders.bundle").Times(1));
  Edit("content/login/UILogin.pretil", "Set sail", "Cast off");
  Publish("1.0.3");
  outcome = RunProgram(Command({"--click", "Cast off", "--quit-in", "Game"}));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_THAT(outcome.output, HasSubstr("Entered the scene Game"));
  EXPECT_EQ(ReadTextFile(folder + "/played/AssetsVersion.txt"), "1.0.3");
  EXPECT_THAT(FetchedOf("1.0.3"), Contains("/1.0.3/Catalog/catalog.signed"));
}

struct Switch {
  const char* name;
  const char* master;  ///< PORT stands for a free port.
  bool overIpv6;       ///< The backup is [::1] on the port of a second nginx, else the first nginx.
};

class Switching : public Headless, public testing::WithParamInterface<Switch> {};

// The master host is the backup's without a port, or another port of it. A device that failed to start on the master
// moves there once, and plays the releases published at either address. The tours end at the login view, as the
// game's own resources are not on the backup.
TEST_P(Switching, AFailedStartMovesTheDeviceToTheBackupHostWhereItPlaysEachRelease) {
  const std::string master = Tessaroc::ReplaceAll(GetParam().master, "PORT", std::to_string(Loopback::FreePort()));
  const int ipv6Port = Loopback::FreePort();
  // Started only for the rows that ask for it. It serves the folder of the first nginx, so both
  // offer the same releases.
  std::optional<Nginx> ipv6;
  if (GetParam().overIpv6) {
    ipv6.emplace(Nginx::Options{.root = nginx.Root(), .directives = Tessaroc::Format("listen [::1]:{0};", ipv6Port)});
  }
  const std::string backup = GetParam().overIpv6 ? Tessaroc::Format("http://[::1]:{0}", ipv6Port) : nginx.Url();
  Install(master, backup.substr(std::strlen("http://")));
  // Does what Fetched does, but reads the log of whichever nginx is the backup.
  const auto fetched = [&] {
    std::vector<std::string> paths;
    for (const Nginx::Access& access : (ipv6 ? *ipv6 : nginx).TakeLog())
      paths.push_back(access.path.substr(0, access.path.find("?ms=")));
    return paths;
  };
  const std::string catalogue = app.PackageFolder() + "/Assets/BuiltIn/Stowables/catalog.signed";
  // Forces the failed start with a missing catalogue in the package. The file is back before the
  // next run, so the change of host is what that run shows.
  Tessaroc::RenameFile(catalogue, catalogue + ".away");
  Outcome outcome = RunProgram(Command());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.output, HasSubstr("The update server cannot be reached. (1)"));
  Tessaroc::RenameFile(catalogue + ".away", catalogue);

  // The first row publishes nothing and tests the move alone. The other two are released at the
  // backup's address and then at the master's, and the moved device has to accept both.
  const struct {
    const char* version;
    std::string address;  ///< Where it is published.
    const char* text;
  } releases[] = {{nullptr, "", "Set sail"}, {"1.0.2", backup, "Cast off"}, {"1.0.3", master, "Weigh anchor"}};
  // The text that the content holds now. Edit fails if it does not find it, so it is carried along
  // from row to row.
  std::string text = "Set sail";
  for (const auto& release : releases) {
    SCOPED_TRACE(release.text);
    if (release.version) {
      Edit("content/login/UILogin.pretil", text, release.text);
      Publish(release.version, release.address);
    }
    text = release.text;
    fetched();
    outcome = RunProgram(Command());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_THAT(outcome.output,
                HasSubstr(Tessaroc::Format("[module] CdnSelector change cdn from {0} to {1}\n", master, backup)));
    EXPECT_THAT(outcome.output, HasSubstr("  | " + text + "\n"));
    const char* version = release.version ? release.version : "1.0.1";
    EXPECT_THAT(fetched(), Contains(Tessaroc::Format("/{0}/Catalog/catalog.hash", version)));
  }
}

// The first two masters are the beginning of their backup's address, so the device has to tell the
// two hosts apart although one contains the other.
constexpr Switch kSwitches[] = {
    {"NoPortOnTheMaster", "http://127.0.0.1", false},
    {"NoPortOnTheIpv6Master", "http://[::1]", true},
    {"AnotherPortOnTheMaster", "http://127.0.0.1:PORT", false},
};
INSTANTIATE_TEST_SUITE_P(Hosts, Switching, testing::ValuesIn(kSwitches),
                         [](const auto& row) { return row.param.name; });

// Both stop the start as a bad setting does, with one line; the package mended plays the next release.
TEST_F(Headless, ABootWithoutAnAddressOrWithOneThatTheBackupHostWouldSpoilDoesNotStart) {
  Install();
  // 68 characters, longer than the host it replaces, so the address grows when it is moved there.
  // Its first letters are what the message below is recognised by.
  const std::string backupHost = std::string(60, 'b') + ".example";
  Edit("package/settings.json", Tessaroc::Format(R"("backup": "{0}")", nginx.Url().substr(std::strlen("http://"))),
       Tessaroc::Format(R"("backup": "{0}")", backupHost));
  const std::string boot = app.PackageFolder() + "/Assets/Boot.morva";
  const std::string sound = ReadTextFile(boot);
  const std::string field = Tessaroc::Format(R"("_addressableURL": "{0}",)", nginx.Url());
  // In the first case the field is absent. In the second it has a path of 2,000 letters, and the
  // message is about the address that it becomes on the backup host.
  const std::pair<std::string, std::string> cases[] = {
      {"", R"(/Assets/Boot.morva: objects[0].components[0].fields._addressableURL: is missing (object "Boot"))"},
      {Tessaroc::Format(R"("_addressableURL": "{0}/{1}",)", nginx.Url(), std::string(2000, 'a')),
       Tessaroc::Format("/Assets/Boot.morva: objects[0].components[0].fields._addressableURL: on the backup host {0} "
                        "of settings.json's cdn.backup, it becomes \"http://bbbb",
                        backupHost)},
  };
  for (const auto& [replacement, line] : cases) {
    SCOPED_TRACE(line);
    // Made from the sound text each time, so the cases do not add up.
    WriteFile(boot, Tessaroc::ReplaceAll(sound, field, replacement));
    const Outcome outcome = RunProgram(Command());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.output, HasSubstr("player: " + app.PackageFolder() + line));
    // One newline in the whole output: the player says what is wrong and nothing else.
    EXPECT_EQ(std::ranges::count(outcome.output, '\n'), 1) << outcome.output;
  }
  // Only the Boot is mended. settings.json keeps the long backup host, which does not hinder a
  // start once the address is sound.
  WriteFile(boot, sound);
  Edit("content/login/UILogin.pretil", "Set sail", "Cast off");
  Publish("1.0.2");
  const Outcome outcome = RunProgram(Command({"--click", "Cast off", "--quit-in", "Game"}));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
}

TEST_F(Headless, AKillInMidDownloadLosesNoFinishedBundle) {
  FaultyServer server(nginx.Root());
  Install(server.Url());
  // Holds up the first request for the code bundle, so the download is certain to be unfinished
  // when the player is killed. There is one fault, so the second run gets the file.
  server.Script("/1.0.1/Bundle/code.bundle", {{FaultyServer::Fault::Stall, 1000}});
  Process player(Command());
  const auto cached = [&] {
    // While the folder does not exist yet, the iterator with an error code is simply empty, where
    // the other form would throw.
    std::error_code noFolder;
    return std::ranges::count_if(std::filesystem::directory_iterator(folder + "/played/Stowables", noFolder),
                                 [](const auto& entry) { return entry.is_regular_file(); });
  };
  while (cached() < 3 || server.Requests("/1.0.1/Bundle/code.bundle").empty()) ASSERT_TRUE(player.ReadLine());
  // At least three files are stored and the code bundle is under way. SIGKILL cannot be handled,
  // so the player has no chance to tidy up or save anything.
  player.Signal(SIGKILL);
  player.Wait();

  const Outcome outcome = RunProgram(Command());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_THAT(outcome.output, HasSubstr("| Set sail"));
  // One request from each run for the bundle that was cut off, and a single one for the login
  // bundle, which the second run took from the cache.
  EXPECT_EQ(server.Requests("/1.0.1/Bundle/code.bundle").size(), 2u);
  EXPECT_EQ(server.Requests("/1.0.1/Bundle/login.bundle").size(), 1u);
}

// The data folder holds no logging configuration, so the package's own decides where a library's line goes.
TEST_F(Headless, ALibrarysWarningReachesTheOutputAndALogFile) {
  Install();
  const GameServer closed{{"--refuse", "closed for upkeep"}};
  // Comes after Install, which lays the package down anew and would undo the change.
  MoveGate(Tessaroc::Format("127.0.0.1:{0}", closed.Port("tcp")));
  const Outcome outcome = RunProgram(Command({"--click", "Set sail", "--quit-in", "Game"}));
  EXPECT_EQ(outcome.exitCode, 1);
  const std::string warning =
      "[WARN][WireletClient] Handshake with gate failed. Code:GserviceUnavailable, Desc:closed for upkeep";
  EXPECT_THAT(outcome.output, HasSubstr(warning + "\n"));
  std::vector<std::filesystem::path> logs;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/played/GameLogs")) logs.push_back(entry);
  // An assertion that ends the test, as the next line reads the first entry.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_THAT(ReadTextFile(logs[0]), HasSubstr(warning));
}

// The same loss as the row NoConfiguration above, seen from outside: nobody can press Retry here,
// so the dialog's text goes to the output and the player ends with 1.
TEST_F(Headless, AnErrorDialogEndsThePlayerWithItsText) {
  Install();
  Tessaroc::RemoveFile(folder + "/cdn/wendril_android.json");
  const Outcome outcome = RunProgram(Command());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.output, HasSubstr("The update server cannot be reached. (1)"));
}

}  // namespace
}  // namespace Testing
