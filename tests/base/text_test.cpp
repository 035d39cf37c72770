/*
 * Checks how values of several kinds are turned into text, how strictly numbers are parsed and how
 * malformed UTF-8 is told apart from sound text.
 */
#include "base/text.h"

#include <gmock/gmock.h>

#include "base/format.h"
#include "base/utf8.h"
#include "base/value.h"

namespace Tessaroc {
namespace {

BOOST_DEFINE_ENUM_CLASS(Fruit, Apple, Pear)

TEST(Format, PrintsEachKindOfValue) {
  EXPECT_EQ(Format("{1} {0} {2} {3}", true, Fruit::Pear, static_cast<Fruit>(7), 1.5f), "Pear True 7 1.5");
  // An empty optional prints as nothing, while one that holds false prints False.
  EXPECT_EQ(Format("[{0}][{1}]", std::optional<int>(), std::optional(false)), "[][False]");
  EXPECT_EQ(ToText(IoError("full")), "IoError: full");
  EXPECT_EQ(ToText(Value(ValueList{1, "a", {}})), "[1, a, ]");
  EXPECT_THROW(Format("{1}", 0), FormatError);
}

TEST(Text, ParsesOnlyWholeNumbersThatFit) {
  EXPECT_EQ(ParseNumber<int>(" +7 "), 7);
  EXPECT_EQ(ParseNumber<float>("-1.5"), -1.5f);
  // The last one is one above the largest 32-bit int.
  for (const char* text : {"", "7x", "+-7", "1,5", "2147483648"})
    EXPECT_EQ(ParseNumber<int>(text), std::nullopt) << text;
}

TEST(Utf8, RepairsOnlyWhatIsInvalid) {
  EXPECT_EQ(Utf8::Decode("aé中😀"), U"aé中😀");
  EXPECT_EQ(Utf8::Repair("aé中😀"), "aé中😀");
  // The cut-off sequence gives one replacement character for each of its two bytes.
  EXPECT_EQ(Utf8::Repair("a\xE4\xB8z"), "a��z");
  for (const char* text : {"\x80", "\xC0\xAF", "\xE4\xB8", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
    EXPECT_FALSE(Utf8::IsValid(text));
  }
}

}  // namespace
}  // namespace Tessaroc
