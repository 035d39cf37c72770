#include <gmock/gmock.h>

#include <filesystem>

#include "base/file.h"
#include "support/folders.h"
#include "support/process.h"

namespace Host {
namespace {

/// Runs the build's step that derives the key from the headers below `source`, and returns the header it writes.
class ModuleKey : public testing::Test {
 protected:
  std::string Derive(const std::string& toolchain = "g++ 12 -O2") {
    Testing::RunTool({"cmake", "-DSOURCE=" + std::string(folder / "src"), "-DTOOLCHAIN=" + toolchain,
                      "-DOUTPUT=" + std::string(folder / "module_key.h"), "-P",
                      Testing::SourcePath("cmake/module_key.cmake")});
    return Tessaroc::ReadTextFile(folder / "module_key.h");
  }

  Testing::TempFolder folder;
};

TEST_F(ModuleKey, FollowsEveryHeaderAndTheToolchainAndStaysForAnUnchangedTree) {
  Testing::WriteFile(folder / "src/host/point.h", "struct Point { int x; };\n");
  Testing::WriteFile(folder / "src/host/point.cpp", "int unrelated;\n");
  const std::string first = Derive();
  EXPECT_THAT(first, testing::MatchesRegex("(.|\n)*#define TESSAROC_MODULE_KEY \"[0-9a-f]{16}\"\n"));

  const auto written = std::filesystem::last_write_time(folder / "module_key.h");
  Testing::WriteFile(folder / "src/host/point.cpp", "int changed;\n");
  EXPECT_EQ(Derive(), first);
  // Left as it was, so that nothing that includes it is compiled again.
  EXPECT_EQ(std::filesystem::last_write_time(folder / "module_key.h"), written);

  EXPECT_NE(Derive("clang++ 16 -O2"), first);
  Testing::WriteFile(folder / "src/host/point.h", "struct Point { int x, y; };\n");
  const std::string widened = Derive();
  EXPECT_NE(widened, first);
  std::filesystem::rename(folder / "src/host/point.h", folder / "src/host/place.h");
  EXPECT_NE(Derive(), widened);
}

}  // namespace
}  // namespace Host
