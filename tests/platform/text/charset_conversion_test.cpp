#include "platform/text/charset_conversion.h"

#include <gtest/gtest.h>

namespace vox {
namespace {

TEST(CharsetConversion, TransliteratesWhatCodePage437Lacks) {
  struct Case {
    const char* utf8;
    const char* cp437;
  };
  const Case cases[] = {
      {"M\xC3\xBCller", "M\x81ller"},                                        // a glyph of its own
      {"\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", "Lukasz Z\xA2lc"},  // none: transliterated
      {"\xE2\x82\xAC"
       "5",
       "EUR5"},
      {"\xE6\x9D\xB1\xE4\xBA\xAC", "??"},  // nothing to stand for them
      {"a\tb\nc", "a b c"},                // no control bytes in a list line
      {"bad \xFF byte", "bad ? byte"},     // not UTF-8
      {"cut \xC3", "cut ?"},
  };
  for (const Case& c : cases) EXPECT_EQ(TransliterateToCp437(c.utf8), c.cp437) << c.utf8;
}

TEST(CharsetConversion, ConvertsNamedCharacterSetsToUtf8) {
  EXPECT_EQ(ConvertToUtf8("M\xFCller", "ISO-8859-1"), "M\xC3\xBCller");
  EXPECT_EQ(ConvertToUtf8(std::string("A\0", 2), "UTF-16LE"), "A");
  EXPECT_FALSE(ConvertToUtf8("x", "NO-SUCH-CHARSET"));
  EXPECT_TRUE(IsValidUtf8("M\xC3\xBCller"));
  EXPECT_FALSE(IsValidUtf8("M\xFCller"));
}

}  // namespace
}  // namespace vox
