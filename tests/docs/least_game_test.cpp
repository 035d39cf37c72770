#include <gmock/gmock.h>

#include <filesystem>

#include "base/file.h"
#include "base/text.h"
#include "support/folders.h"
#include "support/nginx.h"
#include "support/process.h"

namespace Testing {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The JSON blocks of a page that follow a line naming their file, as "`content/login/Login.morva`:", by that file.
std::vector<std::pair<std::string, std::string>> NamedBlocks(const std::string& page) {
  constexpr std::string_view kOpen = "`:\n```json\n";
  std::vector<std::pair<std::string, std::string>> blocks;
  for (size_t at = page.find(kOpen); at != std::string::npos; at = page.find(kOpen, at)) {
    const size_t nameStart = page.rfind('`', at - 1) + 1;
    const size_t start = at + kOpen.size();
    const size_t end = page.find("\n```", start);
    blocks.emplace_back(page.substr(nameStart, at - nameStart), page.substr(start, end + 1 - start));
    at = end;
  }
  return blocks;
}

/// The least game of the page on writing a game module, made from the page's own blocks, packed, published on loopback
/// and played into its second scene.
TEST(LeastGame, IsPublishedAndPlayedFromThePageAlone) {
  TempFolder folder;
  const auto blocks = NamedBlocks(Tessaroc::ReadTextFile(SourcePath("docs/boot.md")));
  ASSERT_GE(blocks.size(), 5);
  for (const auto& [file, text] : blocks) WriteFile(folder / file, text);

  Nginx cdn({.root = folder / "cdn"});
  const std::string address = cdn.Url();
  std::filesystem::copy(SourcePath("examples/game/package"), folder / "package",
                        std::filesystem::copy_options::recursive);
  const std::string contentKey(Tessaroc::Trim(RunTool({BuildPath("bin/pack"), "keys", folder / "content.key"})));
  for (const std::string file : {"settings.json", "Assets/Boot.morva"}) {
    std::string text = Tessaroc::ReadTextFile(folder / ("package/" + file));
    for (const auto& [placeholder, value] : {std::pair<std::string_view, std::string>{"@KEY@", "0123456789abcdef"},
                                             {"@IV@", "fedcba9876543210"},
                                             {"@CONTENT_KEY@", contentKey},
                                             {"@MASTER@", address.substr(std::strlen("http://"))},
                                             {"@BACKUP@", "127.0.0.1:1"},
                                             {"@ADDRESS@", address},
                                             {"@GATE@", "tcp://127.0.0.1:1"}})
      text = Tessaroc::ReplaceAll(text, placeholder, value);
    ASSERT_THAT(text, Not(HasSubstr("@"))) << file;
    WriteFile(folder / ("package/" + file), text);
  }
  RunTool({BuildPath("bin/pack"), "release", "--content", folder / "content", "--module",
           BuildPath("modules/docs_game.so"), "--version", "1.0.1", "--key", folder / "content.key", "--address",
           address, "--cdn", cdn.Root(), "--package", folder / "package"});

  // Half a minute of frames at most, for a page whose game never gets there.
  const std::string played =
      RunTool({BuildPath("bin/player"), "--package", folder / "package", "--data", folder / "data", "--headless",
               "--frames", "1800", "--click", "Play", "--quit-in", "Game"});
  EXPECT_THAT(played, HasSubstr("Clicking \"Play\"\n"));
  EXPECT_THAT(played, HasSubstr("Entered the scene Game\n"));
  EXPECT_THAT(played, Not(HasSubstr("Error")));
}

}  // namespace
}  // namespace Testing
