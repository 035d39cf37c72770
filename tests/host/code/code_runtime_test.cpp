#include "host/code/code_runtime.h"

#include <gmock/gmock.h>

#include "base/file.h"
#include "support/folders.h"

namespace Host {
namespace {

using testing::StartsWith;

const CodeModule& LoadBuilt(const std::string& file) {
  return CodeRuntime::Load(Tessaroc::ReadFile(Testing::BuildPath("modules/" + file)), file);
}

// Each is refused before any of its code runs, and a key that differs says so by its type, which a caller that
// catches FormatError still catches.
TEST(CodeRuntime, RefusesAModuleWithoutAnEntryOrWithAnotherKeyByName) {
  const struct {
    const char* file;
    bool incompatible;
    const char* line;
  } cases[] = {
      {"UnenteredModule.so", false, "UnenteredModule.so: the code module has no entry"},
      {"EntrylessModule.so", false, "EntrylessModule.so: the code module has no entry"},
      {"StaleModule.so", true, "StaleModule.so: the code module was built against other headers"},
      {"ForeignModule.so", true, "ForeignModule.so: the code module was compiled by cc 1.0, C++ 1L, and this build by"},
  };
  for (const auto& [file, incompatible, line] : cases) {
    try {
      LoadBuilt(file);
      ADD_FAILURE() << file << " was loaded";
    } catch (const Tessaroc::FormatError& error) {
      EXPECT_THAT(error.what(), StartsWith(line));
      EXPECT_EQ(dynamic_cast<const Tessaroc::IncompatibleModuleError*>(&error) != nullptr, incompatible) << file;
    }
  }
  EXPECT_EQ(LoadBuilt("CrashingModule.so").Name(), "Crashing");
}

}  // namespace
}  // namespace Host
