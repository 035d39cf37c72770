/*
 * Checks that saving a file either replaces it whole or leaves the old one, whether the save is
 * made at once or later on the save thread. The tests install a seam, a function called before the
 * steps of a save, which records the step, makes it fail by returning an error number, or kills
 * the process. They then look at what is left on disk and at what each save reports.
 */
#include "base/file.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "base/format.h"
#include "support/folders.h"

namespace Tessaroc {
namespace {

// The number of times one save passes the seam. If a save gains or loses a step this must follow:
// the two tests below fail when it does not match.
constexpr int kStepsOfASave = 5;

class Files : public testing::Test {
 protected:
  Files() { ReplaceFile(path, "old"); }
  // The seam belongs to the process, not to the test. Left in place, it would be called by the
  // next test's saves with captures that no longer exist.
  ~Files() override { SetFileSeam({}); }

  Testing::TempFolder folder;
  // Must stay below folder, since members are initialised in the order of their declaration.
  const std::string path = folder / "state";
};

TEST_F(Files, ASaveThatFailsAtAnyStepLeavesOnlyTheOldFile) {
  for (int step = 0; step < kStepsOfASave; ++step) {
    // Fails one step and no other: for step 2 the counter goes 2, 1, 0, and the third call returns
    // the error. After that it is negative, so the clean-up is not disturbed.
    SetFileSeam([left = step](FileOperation, const std::string&) mutable { return left-- == 0 ? ENOSPC : 0; });
    EXPECT_THROW(ReplaceFile(path, "new"), IoError) << step;
    EXPECT_EQ(ReadTextFile(path), "old");
    // One entry means that the half-made replacement is gone too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  }
}

TEST_F(Files, ASaveThatIsKilledAtAnyStepLeavesTheOldFile) {
  // Runs in the child process of a death test, so the kill does not end the test program.
  const auto saveAndDieAt = [&](int step) {
    SetFileSeam([&](FileOperation, const std::string&) { return step-- == 0 ? raise(SIGKILL) : 0; });
    ReplaceFile(path, "new");
    // Leaves without running destructors, which would delete the folder the parent still has to
    // look into.
    _exit(0);
  };
  for (int step = 0; step < kStepsOfASave; ++step) {
    EXPECT_EXIT(saveAndDieAt(step), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(ReadTextFile(path), "old");
  }
  // No step is left to die at, so this save completes, whatever the killed ones left behind.
  EXPECT_EXIT(saveAndDieAt(kStepsOfASave), testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadTextFile(path), "new");
}

TEST_F(Files, LaterSavesLandInTheOrderAskedAndReportTheirFailure) {
  std::vector<std::string> renamed;  // Only the save thread writes it, under the seam's lock.
  SetFileSeam([&](FileOperation operation, const std::string& target) {
    if (operation == FileOperation::Rename) renamed.push_back(target);
    // A prefix is compared, so that the temporary name, which has a suffix, fails as well.
    return operation == FileOperation::Sync && target.starts_with(folder / "full") ? ENOSPC : 0;
  });
  std::vector<std::string> asked;
  std::vector<std::shared_ptr<const PendingSave>> saves;
  for (int i = 0; i < 20; ++i) {
    // Every fourth save goes to path, namely 3, 7, 11, 15 and 19; the last writes 'a' + 19, which
    // is 't'.
    asked.push_back(i % 4 == 3 ? path : folder / Format("state{0}", i));
    saves.push_back(ReplaceFileLater(asked.back(), Bytes{uint8_t('a' + i)}));
  }
  const auto failed = ReplaceFileLater(folder / "full", Bytes{'x'});
  // Saves are done in order, so waiting for the last one covers all before it.
  failed->Wait();
  EXPECT_TRUE(std::ranges::all_of(saves, &PendingSave::Done));
  EXPECT_EQ(renamed, asked);
  EXPECT_EQ(ReadTextFile(path), "t");  // The last of the saves of `path`.
  EXPECT_NO_THROW(saves.front()->Check());
  EXPECT_THROW(failed->Check(), IoError);
  EXPECT_FALSE(FileExists(folder / "full"));
  EXPECT_FALSE(FileExists(folder / "full" + std::string(kReplacingSuffix)));
}

TEST_F(Files, ASaveThatFlushesFirstLandsOnlyAfterTheFileSystemIsFlushed) {
  std::vector<std::pair<FileOperation, std::string>> seen;  // Only the save thread writes it, under the seam's lock.
  int failing = 0;
  SetFileSeam([&](FileOperation operation, const std::string& target) {
    seen.emplace_back(operation, target);
    // Fails the flush alone: the sync of the file itself has another target.
    return operation == FileOperation::Sync && target == folder.Path() ? failing : 0;
  });
  const auto flushing = [&] {
    return ReplaceFileLater(path, Bytes{'n'}, nullptr, SaveBarrier::OnFailure::Close, true);
  };
  flushing()->Wait();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), std::pair(FileOperation::Sync, folder.Path()));
  EXPECT_EQ(ReadTextFile(path), "n");

  failing = ENOSPC;
  // An ordinary save does not sync the folder, so it succeeds although that is now set to fail.
  ReplaceFile(path, "old");
  const auto failed = flushing();
  failed->Wait();
  EXPECT_EQ(ReadTextFile(path), "old");
  try {
    failed->Check();
    ADD_FAILURE() << "the save went on";
  } catch (const IoError& error) {
    EXPECT_EQ(error.what(), "cannot flush the file system of " + folder.Path() + ": No space left on device");
  }
}

TEST_F(Files, OnceASaveFailsNoLaterSaveOfItsBarrierTouchesTheDisk) {
  SetFileSeam([&](FileOperation operation, const std::string& target) {
    return operation == FileOperation::Write && target.starts_with(folder / "full") ? ENOSPC : 0;
  });
  using enum SaveBarrier::OnFailure;
  const auto barrier = std::make_shared<SaveBarrier>();
  const auto Later = [&](const std::string& name, SaveBarrier::OnFailure onFailure = Close) {
    return ReplaceFileLater(folder / name, Bytes{'n'}, barrier, onFailure);
  };
  // The middle save fails, but with LeaveOpen it does not close the barrier, so "second" still
  // lands.
  const auto landed = {Later("first"), Later("full-replaced-later", LeaveOpen), Later("second")};
  const auto failed = Later("full");
  // LeaveOpen does not help "third": it governs what a save's own failure does, not whether a
  // closed barrier holds it.
  const auto held = {Later("state"), Later("third", LeaveOpen)};
  const auto apart = {ReplaceFileLater(folder / "apart", Bytes{'n'}, std::make_shared<SaveBarrier>()),
                      ReplaceFileLater(folder / "alone", Bytes{'n'})};
  std::data(apart)[1]->Wait();

  for (const auto& save : landed) EXPECT_EQ(FileExists(save->Path()), !save->Path().ends_with("later"));
  for (const auto& save : apart) EXPECT_NO_THROW(save->Check());
  EXPECT_EQ(ReadTextFile(path), "old");
  EXPECT_FALSE(FileExists(folder / "third"));
  for (const auto& save : held) {
    try {
      save->Check();
      ADD_FAILURE() << save->Path();
    } catch (const IoError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr("since an earlier save failed: cannot write " + folder / "full"));
      EXPECT_THAT(error.what(), testing::EndsWith("No space left on device"));
    }
  }
  EXPECT_THROW(failed->Check(), IoError);
}

TEST_F(Files, RemovingAFolderFollowsNoLink) {
  Testing::TempFolder other;
  Testing::WriteFile(other / "doomed/deep/file", "x");
  // The link leads to the fixture's folder; following it would delete path.
  std::filesystem::create_directory_symlink(folder.Path(), other / "doomed/link");
  RemoveFolder(other / "doomed");
  EXPECT_FALSE(FolderExists(other / "doomed"));
  EXPECT_TRUE(FileExists(path));
}

TEST(FileNames, OnlyParentSegmentsAndNulLeaveAFolder) {
  using namespace std::string_view_literals;
  for (const auto name : {"a/b.txt", "/a", "a..b/..c", ""}) EXPECT_TRUE(StaysInsideFolder(name)) << name;
  // The sv suffix keeps the length, so "a\0b" arrives with three characters instead of ending at
  // the NUL.
  for (const auto name : {".."sv, "../a"sv, "a/../b"sv, "a/.."sv, "a\0b"sv}) EXPECT_FALSE(StaysInsideFolder(name));
}

}  // namespace
}  // namespace Tessaroc
