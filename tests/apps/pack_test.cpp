#include <gmock/gmock.h>

#include <filesystem>

#include "base/file.h"
#include "support/folders.h"
#include "support/process.h"

namespace Testing {
namespace {

using testing::HasSubstr;

class Pack : public testing::Test {
 protected:
  Pack() {
    EXPECT_EQ(RunProgram({BuildPath("bin/pack"), "keys", folder / "key"}).exitCode, 0);
    WriteContent();
  }

  void WriteContent() {
    Tessaroc::RemoveFolder(folder / "content");
    WriteFile(folder / "content/wendril.json", "{}");
    WriteFile(folder / "content/one/words.txt", "hello");
  }

  Outcome Release() {
    return RunProgram({BuildPath("bin/pack"), "release", "--content", folder / "content", "--version", "1.0.1", "--key",
                       folder / "key", "--address", "http://cdn.example", "--cdn", folder / "out/cdn", "--package",
                       folder / "out/package"});
  }

  TempFolder folder;
};

TEST_F(Pack, BadContentIsNamedAndNothingIsWritten) {
  const std::pair<std::string, std::string> cases[] = {
      {"one/Door.pretil", "{"},
      {"one/Town.morva", "{}"},
      {"one/bundle.json", R"({"shiped": true})"},
      {"one/bundle.json", R"({"dependencies": ["three"]})"},
      {"two/Words.txt", "again"},
      {"wendril.json", R"({"servers": 1})"},
  };
  for (const auto& [file, content] : cases) {
    WriteContent();
    WriteFile(folder / ("content/" + file), content);
    const Outcome outcome = Release();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_THAT(outcome.output, HasSubstr(file));
    EXPECT_FALSE(Tessaroc::FolderExists(folder / "out"));
  }
}

TEST_F(Pack, NeitherAKeyNorAPublishedVersionIsOverwritten) {
  EXPECT_EQ(std::filesystem::status(folder / "key").permissions(), std::filesystem::perms(0600));
  EXPECT_EQ(RunProgram({BuildPath("bin/pack"), "keys", folder / "key"}).exitCode, 1);
  ASSERT_EQ(Release().exitCode, 0);
  EXPECT_THAT(Release().output, HasSubstr("published already"));

  const std::string catalogue = folder / "out/cdn/1.0.1/Catalog/catalog";
  EXPECT_THAT(RunProgram({"sha256sum", catalogue + ".signed"}).output,
              testing::StartsWith(Tessaroc::ReadTextFile(catalogue + ".hash")));
}

}  // namespace
}  // namespace Testing
