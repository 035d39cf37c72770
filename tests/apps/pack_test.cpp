/*
 * Runs the pack tool as a separate process and checks its exit codes, its messages and the files
 * it leaves. The fixture prepares a key and a small content folder, which Release publishes into
 * out/cdn and out/package; tests of other options build their own command lines. Exit code 2 marks
 * a refused option and 1 a failure in the work itself. Since only the tool creates out in many of
 * the tests, its absence shows that a refusal wrote nothing.
 */
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <functional>
#include <map>

#include "base/crypto.h"
#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "host/code/code_runtime.h"
#include "host/code/compiler_key.h"
#include "support/folders.h"
#include "support/process.h"

namespace Testing {
namespace {

using testing::HasSubstr;

// The test framework builds a new fixture, and with it a new folder, for each test, so no
// published version carries over from one to another.
class Pack : public testing::Test {
 protected:
  Pack() {
    EXPECT_EQ(RunProgram({BuildPath("bin/pack"), "keys", folder / "key"}).exitCode, 0);
    WriteContent();
  }

  void WriteContent() {
    // Removes what an earlier case of the same test has put there, so WriteContent can also serve
    // as a reset.
    Tessaroc::RemoveFolder(folder / "content");
    WriteFile(folder / "content/wendril.json", "{}");
    // A subfolder becomes a bundle: one is published as one.bundle, which the streaming test opens
    // again.
    WriteFile(folder / "content/one/words.txt", "hello");
  }

  // The exit code is left to the caller, as many tests expect a failure. A second call with the
  // same version in one test is refused, unless out is removed in between.
  Outcome Release(const std::string& address = "http://cdn.example", const std::string& version = "1.0.1") {
    return RunProgram({BuildPath("bin/pack"), "release", "--content", folder / "content", "--version", version, "--key",
                       folder / "key", "--address", address, "--cdn", folder / "out/cdn", "--package",
                       folder / "out/package"});
  }

  TempFolder folder;
};

TEST_F(Pack, BadContentIsNamedAndNothingIsWritten) {
  // Unknown keys such as shiped, url_stroe and maintenence must fail, even deep inside an entry,
  // rather than be ignored. The dependency three names a bundle that the content lacks. The file
  // two/Words.txt differs from one/words.txt only in its bundle and its capital letter, and is
  // refused too.
  const std::pair<std::string, std::string> cases[] = {
      {"one/Door.pretil", "{"},
      {"one/Town.morva", "{}"},
      {"one/bundle.json", R"({"shiped": true})"},
      {"one/bundle.json", R"({"dependencies": ["three"]})"},
      {"two/Words.txt", "again"},
      {"wendril.json", R"({"servers": 1})"},
      {"wendril.json", R"({"url_stroe": "https://store.test"})"},
      {"wendril.json", R"({"servers": [{"name": "a", "maintenence": {}}]})"},
  };
  for (const auto& [file, content] : cases) {
    // Back to good content, so that the one file written next is the only cause of the failure.
    WriteContent();
    WriteFile(folder / ("content/" + file), content);
    const Outcome outcome = Release();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.output, HasSubstr(file));
    EXPECT_FALSE(Tessaroc::FolderExists(folder / "out"));
  }
}

// Devices take only content of their own address, so one like these would reach none of them.
TEST_F(Pack, AnAddressThatIsNotWellFormedIsRefusedByName) {
  // The list covers a missing scheme or host, a slash at the end, capitals in scheme or host, a
  // query, a dot-dot path, a foreign scheme, the escapes of a zero byte and of a slash, hosts in
  // unusual number forms, and a port with a leading zero.
  for (const char* address :
       {"cdn.example", "http://", "http://cdn.example/", "https://CDN.example", "HTTP://cdn.example",
        "http://cdn.example/game?v=1", "http://cdn.example/a/../b", "ftp://cdn.example", "http://cdn.example/a%00",
        "http://cdn.example/a%2Fb", "http://127.1/cdn", "http://[::0]/cdn", "http://cdn.example:080"}) {
    // The same rule must hold for --address of release and for --backup of resources. The second
    // command gets a good --address, so that only the backup can be at fault.
    for (const char* command : {"release", "resources"}) {
      const Outcome outcome = command == std::string("release")
                                  ? Release(address)
                                  : RunProgram({BuildPath("bin/pack"), "resources", "--content", folder / "content",
                                                "--version", "1.0.1", "--address", "http://cdn.example", "--backup",
                                                address, "--service", "http://vms/", "--cdn", folder / "out/cdn"});
      EXPECT_EQ(outcome.exitCode, 2) << address;
      EXPECT_THAT(outcome.output,
                  HasSubstr(Tessaroc::Format("{0}: {1} is no",
                                             command == std::string("release") ? "--address" : "--backup", address)));
      EXPECT_FALSE(Tessaroc::FolderExists(folder / "out"));
    }
  }
  // These stay allowed: a port, capitals in the path, an escaped hyphen and an IPv6 host in
  // brackets.
  for (const char* address : {"https://cdn-2.example:8443/game/v1", "http://cdn.example/Game/Android",
                              "http://cdn.example/my%2Dgame", "http://[::1]:8080/cdn"}) {
    // Each round publishes 1.0.1, which would be refused as published already if the previous
    // round's output were still there.
    Tessaroc::RemoveFolder(folder / "out");
    EXPECT_EQ(Release(address).exitCode, 0) << address;
  }

  // A check that recursed over the text would end the program here.
  const Outcome outcome = Release("http://cdn.example/" + std::string(40'000, 'a'));
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_THAT(outcome.output, HasSubstr("--address: http://cdn.example/aaa"));
  // The part before the letters has 7 + 11 + 1 = 19 characters, and 19 + 40000 = 40019.
  EXPECT_THAT(outcome.output, HasSubstr("it is 40019 characters long, and an address has at most 2048"));
  // The message must cut the address short, as the whole of it would be far longer than this.
  EXPECT_LT(outcome.output.size(), 1000u);
}

TEST_F(Pack, TheVersionServiceIsAnAddressWithASlashAtTheEnd) {
  const auto packResources = [&](const std::string& service) {
    return RunProgram({BuildPath("bin/pack"), "resources", "--content", folder / "content", "--version", "1.0.1",
                       "--address", "http://cdn.example", "--service", service, "--cdn", folder / "out/cdn"});
  };
  // The last one does end with a slash, but inside its query, so a look at the final character
  // alone would let it pass.
  for (const char* service : {"garbage", "ftp://x/", "http://vms.example", "http://vms.example/a?b/"}) {
    const Outcome outcome = packResources(service);
    EXPECT_EQ(outcome.exitCode, 2) << service;
    EXPECT_THAT(outcome.output,
                HasSubstr(Tessaroc::Format("--service: {0} is no address of a version service: ", service)));
    EXPECT_FALSE(Tessaroc::FolderExists(folder / "out"));
  }
  EXPECT_EQ(packResources("http://[::1]:8080/Game/").exitCode, 0);
}

TEST_F(Pack, ResourcesRefuseAFileThatNoDeviceTakesAndPublishWhatItHolds) {
  const auto packResources = [&] {
    return RunProgram({BuildPath("bin/pack"), "resources", "--content", folder / "content", "--tables",
                       folder / "tables", "--version", "1.0.1", "--address", "http://cdn.example", "--service",
                       "http://vms/", "--cdn", folder / "out/cdn", "--package", folder / "out/package"});
  };
  // 3 << 20 bytes are 3 MiB.
  WriteFile(folder / "content/one/large.bin", std::string(3 << 20, 'x'));
  WriteFile(folder / "tables/items.csv", "a,b");
  ASSERT_EQ(packResources().exitCode, 0);
  EXPECT_EQ(Tessaroc::ReadTextFile(folder / "out/package/Assets/BuiltIn/items.csv"), "a,b");
  // The bundle, which is written from its files piece by piece, holds them whole.
  const char* entryDigest =
      "import hashlib, sys, zipfile; print(hashlib.md5(zipfile.ZipFile(sys.argv[1]).read('large.bin')).hexdigest())";
  // Python opens the bundle as an ordinary zip file and digests the unpacked entry. md5sum prints
  // 32 hex digits and then the file name, so only the digits are kept, with the newline that print
  // adds.
  EXPECT_EQ(RunProgram({"/usr/bin/python3", "-c", entryDigest, folder / "out/package/Assets/BuiltIn/one.x"}).output,
            RunProgram({"md5sum", folder / "content/one/large.bin"}).output.substr(0, 32) + "\n");

  // Clears the first, successful output, so that the check at the end speaks of the second run
  // alone.
  Tessaroc::RemoveFolder(folder / "out");
  // 1 << 31 is 2147483648, exactly 2 GiB and so the smallest size that is refused. Growing the
  // file this way avoids building that much text in memory.
  std::filesystem::resize_file(folder / "tables/items.csv", uint64_t{1} << 31);
  const Outcome outcome = packResources();
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.output, HasSubstr("tables/items.csv: 2147483648 bytes, where a device takes less than 2 GiB"));
  EXPECT_FALSE(Tessaroc::FolderExists(folder / "out/cdn/data"));
}

TEST_F(Pack, ReleaseStreamsItsFilesAndRefusesOneThatNoDeviceTakesLeavingTheCdnAsItWas) {
  WriteFile(folder / "content/one/large.bin", std::string(3 << 20, 'x'));
  ASSERT_EQ(Release().exitCode, 0);
  // Read piece by piece, the file is held whole by its bundle, and the catalogue lists it.
  const char* entryDigest =
      "import hashlib, sys, zipfile; print(hashlib.md5(zipfile.ZipFile(sys.argv[1]).read('large.bin')).hexdigest())";
  // The entry is unpacked and compared by digest with the source file, so a piece lost, repeated
  // or out of order would show.
  EXPECT_EQ(RunProgram({"/usr/bin/python3", "-c", entryDigest, folder / "out/cdn/1.0.1/Bundle/one.bundle"}).output,
            RunProgram({"md5sum", folder / "content/one/large.bin"}).output.substr(0, 32) + "\n");
  EXPECT_THAT(Tessaroc::ReadTextFile(folder / "out/cdn/1.0.1/Catalog/catalog.signed"),
              HasSubstr(R"({"address":"large.bin","bundle":"one.bundle")"));

  // Each file and folder with the digest of what it holds.
  const auto listing = [&] {
    // A folder is listed with an empty digest, so even a new empty folder makes two listings
    // differ. The listing spans the whole of out, the package as well as the CDN.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "out")) {
      files[entry.path()] =
          entry.is_regular_file()
              ? Tessaroc::ToHex(Tessaroc::Crypto::DigestFile(Tessaroc::Crypto::Hash::Sha256, entry.path()))
              : "";
    }
    return files;
  };
  // Taken when 1.0.1 is already out, so the comparison also covers files that a release replaces,
  // not only those that it adds.
  const auto before = listing();
  std::filesystem::resize_file(folder / "content/one/large.bin", uint64_t{1} << 31);
  // It needs a new version: 1.0.1 would be refused for being published already, and the size of
  // the file would go untested.
  const Outcome outcome = RunProgram({BuildPath("bin/pack"), "release", "--content", folder / "content", "--version",
                                      "1.0.2", "--key", folder / "key", "--address", "http://cdn.example", "--cdn",
                                      folder / "out/cdn", "--package", folder / "out/package"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.output,
              HasSubstr("content/one/large.bin: 2147483648 bytes, where a device takes less than 2 GiB"));
  // Same paths and same digests: the failed release has neither left a part of 1.0.2 nor changed
  // what 1.0.1 published.
  EXPECT_EQ(listing(), before);
}

TEST_F(Pack, AModuleIsLoadedAsTheDeviceWouldAndRefusedWithTheDevicesLine) {
  // Each module comes with the start of the expected output. The stale module's line ends with
  // this build's own key, taken from the runtime that the test is linked with, so it follows when
  // the key changes.
  const std::pair<std::string, std::string> cases[] = {
      {"EntrylessModule.so", "pack: EntrylessModule.so: the code module has no entry\n"},
      {"UnenteredModule.so", "pack: UnenteredModule.so: the code module has no entry\n"},
      {"StaleModule.so",
       Tessaroc::Format("pack: StaleModule.so: the code module was built against other headers or another build of the "
                        "libraries: its module key is 0123456789abcdef, and this build's is {0}\n",
                        Host::CodeRuntime::Key())},
      {"ForeignModule.so",
       "pack: ForeignModule.so: the code module was compiled by cc 1.0, C++ 1L, and this build "
       "by " TESSAROC_COMPILER_KEY "\n"},
      {"Game.so", "Packed 2 bundles"},
  };
  for (const auto& [module, line] : cases) {
    const Outcome outcome = RunProgram({BuildPath("bin/pack"), "release", "--content", folder / "content", "--module",
                                        BuildPath("modules/" + module), "--version", "1.0.1", "--key", folder / "key",
                                        "--address", "http://cdn.example", "--cdn", folder / "out/cdn"});
    // The expected line also tells the outcome: one that starts with Packed means success, and the
    // others mean a refusal.
    const bool taken = line.starts_with("Packed");
    EXPECT_EQ(outcome.exitCode, taken ? 0 : 1);
    EXPECT_THAT(outcome.output, testing::StartsWith(line));
    // Exactly one newline, so a refusal is a single line with nothing else printed around it.
    EXPECT_EQ(std::ranges::count(outcome.output, '\n'), 1) << outcome.output;
    // Game.so has to stay last. Once it has published 1.0.1 the folder exists, and a refused
    // module after it would fail this check.
    EXPECT_EQ(Tessaroc::FolderExists(folder / "out/cdn/1.0.1"), taken);
  }
}

TEST_F(Pack, NeitherAKeyNorAPublishedVersionIsOverwritten) {
  // Only the owner may read or write the key.
  EXPECT_EQ(std::filesystem::status(folder / "key").permissions(), std::filesystem::perms(0600));
  // The fixture has already written a key at this path, so a second run must fail instead of
  // replacing it.
  EXPECT_EQ(RunProgram({BuildPath("bin/pack"), "keys", folder / "key"}).exitCode, 1);
  ASSERT_EQ(Release().exitCode, 0);
  EXPECT_THAT(Release().output, HasSubstr("published already"));

  const std::string catalogue = folder / "out/cdn/1.0.1/Catalog/catalog";
  // sha256sum prints the digest first and then the file name. The whole .hash file must match the
  // start of that, so a newline at its end would fail.
  EXPECT_THAT(RunProgram({"sha256sum", catalogue + ".signed"}).output,
              testing::StartsWith(Tessaroc::ReadTextFile(catalogue + ".hash")));
}

// A device keeps content newer than the CDN's, so a lower version reaches only those that never took the higher one.
// Versions compare by number, and a folder that holds no version is no release.
TEST_F(Pack, AVersionBelowAPublishedOneIsPublishedWithAWarning) {
  // Were this folder taken for version 9.9.9, the releases below that expect no warning would get
  // one.
  Tessaroc::MakeFolders(folder / "out/cdn/9.9.9-notes");
  // The order matters, as each version is compared with those published before it. As text 1.0.9
  // would come after 1.0.10, but by number it is lower. The last warning names 1.0.11, the highest
  // so far, and not 1.0.9 or 1.0.10.
  const std::pair<std::string, std::string> releases[] = {
      {"1.0.10", ""},
      {"1.0.9", "warning: 1.0.9 is lower than 1.0.10, which"},
      {"1.0.11", ""},
      {"1.0.2", "warning: 1.0.2 is lower than 1.0.11, which"},
  };
  for (const auto& [version, warning] : releases) {
    const Outcome outcome = Release("http://cdn.example", version);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    if (warning.empty()) {
      EXPECT_THAT(outcome.output, testing::Not(HasSubstr("warning"))) << version;
    } else {
      EXPECT_THAT(outcome.output, HasSubstr(warning));
    }
    // The warning does not hold the release back: the lower version gets its catalogue too.
    EXPECT_TRUE(Tessaroc::FileExists(folder / Tessaroc::Format("out/cdn/{0}/Catalog/catalog.hash", version)));
  }
}

TEST_F(Pack, WritesNothingOverADeviceAPipeOrALink) {
  const std::string cdn = folder / "out/cdn";
  const std::string target = folder / "target";
  // Each entry puts something other than a plain file where the tool is about to write. A careless
  // write could go into a device, wait forever on a pipe without a reader, or land in the file
  // behind a link. On Linux, making a device node needs the privilege for it, so the first entry
  // fails without that.
  const std::pair<std::string, std::function<void(const std::string&)>> places[] = {
      {"device", [](const std::string& path) { ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); }},
      {"pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }},
      {"link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); }},
      {"link to a file", [&](const std::string& path) { std::filesystem::create_symlink(target, path); }},
      {"link to nothing", [&](const std::string& path) { std::filesystem::create_symlink(folder / "nothing", path); }},
  };
  // Pairs a file that a command writes with the command itself. With the five places above this
  // makes fifteen runs.
  const std::pair<std::string, std::vector<std::string>> commands[] = {
      {folder / "new.key", {BuildPath("bin/pack"), "keys", folder / "new.key"}},
      {cdn + "/wendril_android.json",
       {BuildPath("bin/pack"), "release", "--content", folder / "content", "--version", "1.0.2", "--key",
        folder / "key", "--address", "http://cdn.example", "--cdn", cdn}},
      {cdn + "/version.json",
       {BuildPath("bin/pack"), "resources", "--content", SourcePath("examples/game/resources/1.0.1"), "--version",
        "1.0.1", "--address", "http://cdn.example", "--service", "http://service.example/", "--cdn", cdn}},
  };
  for (const auto& [path, command] : commands) {
    for (const auto& [place, make] : places) {
      SCOPED_TRACE(path + " as a " + place);
      Tessaroc::RemoveFolder(cdn);
      // The folder must be there beforehand, because the obstacle is put into it before the tool
      // runs.
      std::filesystem::create_directories(cdn);
      WriteFile(target, "kept");
      // The path must be free, since mknod, mkfifo and create_symlink all fail where something
      // already stands.
      Tessaroc::RemoveFile(path);
      make(path);
      // symlink_status looks at the link itself and does not follow it, so a link replaced by a
      // plain file counts as a change.
      const auto before = std::filesystem::symlink_status(path).type();

      const Outcome outcome = RunProgram(command);
      EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
      EXPECT_THAT(outcome.output, HasSubstr(path));
      EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
      // Writing through the link to a file would have changed this text.
      EXPECT_EQ(Tessaroc::ReadTextFile(target), "kept");
      // Writing through the link to nothing would have created this file.
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / "nothing")));
      Tessaroc::RemoveFile(path);
    }
  }
  // One of the links leads to the real /dev/null, so this makes sure that no run has replaced it
  // with a plain file.
  EXPECT_EQ(std::filesystem::status("/dev/null").type(), std::filesystem::file_type::character);
}

}  // namespace
}  // namespace Testing
