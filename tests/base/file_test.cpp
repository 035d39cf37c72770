#include "base/file.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "support/folders.h"

namespace Tessaroc {
namespace {

constexpr int kStepsOfASave = 5;

class Files : public testing::Test {
 protected:
  Files() { ReplaceFile(path, "old"); }
  ~Files() override { SetFileSeam({}); }

  Testing::TempFolder folder;
  const std::string path = folder / "state";
};

TEST_F(Files, ASaveThatFailsAtAnyStepLeavesOnlyTheOldFile) {
  for (int step = 0; step < kStepsOfASave; ++step) {
    SetFileSeam([left = step](FileOperation, const std::string&) mutable { return left-- == 0 ? ENOSPC : 0; });
    EXPECT_THROW(ReplaceFile(path, "new"), IoError) << step;
    EXPECT_EQ(ReadTextFile(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  }
}

TEST_F(Files, ASaveThatIsKilledAtAnyStepLeavesTheOldFile) {
  const auto saveAndDieAt = [&](int step) {
    SetFileSeam([&](FileOperation, const std::string&) { return step-- == 0 ? raise(SIGKILL) : 0; });
    ReplaceFile(path, "new");
    _exit(0);
  };
  for (int step = 0; step < kStepsOfASave; ++step) {
    EXPECT_EXIT(saveAndDieAt(step), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(ReadTextFile(path), "old");
  }
  EXPECT_EXIT(saveAndDieAt(kStepsOfASave), testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadTextFile(path), "new");
}

TEST_F(Files, RemovingAFolderFollowsNoLink) {
  Testing::TempFolder other;
  Testing::WriteFile(other / "doomed/deep/file", "x");
  std::filesystem::create_directory_symlink(folder.Path(), other / "doomed/link");
  RemoveFolder(other / "doomed");
  EXPECT_FALSE(FolderExists(other / "doomed"));
  EXPECT_TRUE(FileExists(path));
}

TEST(FileNames, OnlyParentSegmentsAndNulLeaveAFolder) {
  using namespace std::string_view_literals;
  for (const auto name : {"a/b.txt", "/a", "a..b/..c", ""}) EXPECT_TRUE(StaysInsideFolder(name)) << name;
  for (const auto name : {".."sv, "../a"sv, "a/../b"sv, "a/.."sv, "a\0b"sv}) EXPECT_FALSE(StaysInsideFolder(name));
}

}  // namespace
}  // namespace Tessaroc
